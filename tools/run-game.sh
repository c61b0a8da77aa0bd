#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. On a machine without a display run it
# as: xvfb-run -a -s "-screen 0 800x600x24" bash tools/run-game.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh build
exec build/bin/get100
