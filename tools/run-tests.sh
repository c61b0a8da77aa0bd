#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: one test per process under CTest, then
# each test binary whole (tools/run-test-binaries.sh). Tests that need a display, OpenGL or
# input devices run under a virtual X server with Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh build -DENGINE_WERROR=ON
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
bash tools/run-test-binaries.sh build
