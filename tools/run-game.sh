#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. The game opens a window, so it needs a
# display: run it from a desktop session, or on a machine without one under a virtual X server:
#   xvfb-run -a -s "-screen 0 800x600x24" bash tools/run-game.sh
set -euo pipefail
cd "$(dirname "$0")/.."

no_display() {
  cat >&2 <<MESSAGE
run-game.sh: $1
The game opens a window, so it needs a display. Run this script in a desktop session,
or, on a machine without a display, under a virtual X server:
  xvfb-run -a -s "-screen 0 800x600x24" bash tools/run-game.sh
MESSAGE
  exit 1
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  no_display "no display: neither DISPLAY nor WAYLAND_DISPLAY is set."
fi
# An X display that is named but cannot be reached (a closed session, a forwarding that is gone).
if [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xdpyinfo >/dev/null &&
  ! xdpyinfo >/dev/null 2>&1; then
  no_display "cannot open the X display \"$DISPLAY\"."
fi

bash tools/install-deps.sh
bash tools/build.sh build
exec build/bin/get100
