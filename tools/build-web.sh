#!/usr/bin/env bash
# Builds the engine, the game, the examples and the tests for the web into build-web/ (or the
# folder given first), on Debian with Debian's Emscripten; further arguments go to CMake's
# configure step. Installs what is missing, builds the libraries once into a cache that every
# clone of the engine on this machine shares, ~/.cache/quorvex/web-deps (QUORVEX_WEB_DEPS
# chooses another folder), and leaves the game's page as build-web/get100/index.html, with its
# script, WebAssembly and packed files beside it, and the same folder as build-web/get100-web.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
shift || true
bash tools/install-deps.sh web
deps=${QUORVEX_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvex/web-deps}
bash tools/web/build-deps.sh "$deps"
source tools/web/emscripten-env.sh
# The tests and the build's generators (the font, the game's sounds, the examples' picture) run
# under this machine's node. Release: a page's WebAssembly is about 4 MB, where the debug
# sections of RelWithDebInfo make it 14 MB.
emcmake cmake -S . -B "$dir" -G Ninja -DQUORVEX_WEB_PREFIX="$deps" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DENGINE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$dir" -j "$(nproc)"
# get100-web.zip: the game's page as a player's server serves it (quorvex_package_web in app/).
cmake --build "$dir" --target get100_zip
