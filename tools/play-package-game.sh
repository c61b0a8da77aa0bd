#!/usr/bin/env bash
# Plays one build of the guide's game on a private X server, with its data folder under the
# given work folder: the window shows the white bat on black, its odd rows grey from the game's
# shader, Escape ends the game with exit code 0, and the best score is saved. Prints
# "<game>: ok", or the run's output and why not.
# Used by tools/check-package.sh and tools/check-deb.sh.
# Usage: bash tools/play-package-game.sh <game> <work folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$1
work=$2
log=$work/play.log
rm -rf "$work/data"
XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" \
  bash "$root/tools/check-package-run.sh" "$game" "$work/shot.png" >"$log" 2>&1 || {
  cat "$log" >&2
  echo "$game: failed" >&2
  exit 1
}
if [ ! -f "$work/data/catch/best.txt" ]; then
  cat "$log" >&2
  echo "$game: no best score saved in the data folder" >&2
  exit 1
fi
echo "$game: ok"
