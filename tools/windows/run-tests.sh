#!/usr/bin/env bash
# Runs the Windows build's tests under Wine (build-windows/ or the folder given): CTest starts
# every GoogleTest binary through Wine, one test per process, on one virtual X server with
# Mesa's software renderer and one kept Wine server; then the real game and examples are driven
# from this side with xdotool (tools/windows/check-programs.sh), after their icon, version and
# GUI subsystem are read (tools/windows/check-identity.sh), and so are the system's own
# requesters (tools/windows/check-requesters.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build-windows}" && pwd)
root=$PWD
export LIBGL_ALWAYS_SOFTWARE=1
# A Wine server kept from the build has its services started without this X server; left
# running, a test's first window starts them again inside that test, where they hold its output
# open and CTest waits for them until the test's time runs out.
WINEPREFIX=$build/wine wineserver -k 2>/dev/null || true
WINEPREFIX=$build/wine wineserver -w 2>/dev/null || true
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  set -euo pipefail
  source "$0/tools/windows/wine-env.sh" "$1"
  status=0
  ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout 300 || status=$?
  wineserver -k || true
  exit $status
' "$root" "$build"
bash tools/windows/check-identity.sh "$build"
bash tools/windows/run-test-binaries.sh "$build"
bash tools/windows/check-programs.sh "$build"
bash tools/windows/check-requesters.sh "$build"
