#!/usr/bin/env bash
# Inside an X server: starts the game, waits for its window, checks the screen (the game drawn
# through its own shader) and sends Escape.
# The game's exit code must be 0. Used by tools/play-package-game.sh.
set -euo pipefail
game=$1
shot=$2
"$game" &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Catch$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  kill "$pid" 2>/dev/null
  echo "no window titled Catch" >&2
  exit 1
fi
sleep 1
# The window's client area is at 32,32; the bat is drawn at 280-360, 450-462 inside it. The
# game's shader halves the light of odd rows: the bat is white on row 456 and grey on 457, a
# grey that only the shader makes (255 halved, rounded either way).
import -window root "$shot"
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info:; }
bat=$(pixel 352 488)
dim=$(pixel 352 489)
background=$(pixel 100 300)
if [ "${bat:0:6}" != FFFFFF ] || [ "${background:0:6}" != 000000 ]; then
  kill "$pid" 2>/dev/null
  echo "the screen does not show the game: bat $bat, background $background" >&2
  exit 1
fi
if [ "${dim:0:6}" != 808080 ] && [ "${dim:0:6}" != 7F7F7F ]; then
  kill "$pid" 2>/dev/null
  echo "the bat's odd row is $dim, not 808080: the game's shader did not draw the screen" >&2
  exit 1
fi
xdotool windowfocus --sync "$window" key Escape
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the game ended with exit code $status" >&2
  exit 1
fi
