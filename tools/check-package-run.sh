#!/usr/bin/env bash
# Inside an X server: starts the game, waits for its window, checks the screen and sends Escape.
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
# The window's client area is at 32,32; the bat is drawn at 280-360, 450-462 inside it.
import -window root "$shot"
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info:; }
bat=$(pixel 352 488)
background=$(pixel 100 300)
if [ "${bat:0:6}" != FFFFFF ] || [ "${background:0:6}" != 000000 ]; then
  kill "$pid" 2>/dev/null
  echo "the screen does not show the game: bat $bat, background $background" >&2
  exit 1
fi
xdotool windowfocus --sync "$window" key Escape
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the game ended with exit code $status" >&2
  exit 1
fi
