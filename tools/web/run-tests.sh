#!/usr/bin/env bash
# The web build's tests, on a build made by tools/build-web.sh (build-web/ or the folder given).
# Under Node.js, through CTest: the GoogleTest binaries that need no window (core, util, pixmap,
# the mixer, the loaders and decoders) and the fuzz targets' inputs (tests/CMakeLists.txt says
# what is left out there and why). Then the web package (tools/web/check-package.sh).
# In headless Chromium, from a plain static file server: the DevTools driver on a page of its
# own, then the game's and the examples' pages (tools/web/page_tests.py says what each checks).
# Debian's Python runs the browser tests: it has python3-websocket, which another python3 on
# the path may lack.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build-web}" && pwd)
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
# The web package, installed from the build, with the guide's game built against it.
bash tools/web/check-package.sh "$build"
/usr/bin/python3 tools/web/browser_test.py
/usr/bin/python3 tools/web/page_tests.py "$build"
