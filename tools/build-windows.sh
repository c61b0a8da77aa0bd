#!/usr/bin/env bash
# Builds the engine, the game, the examples and the tests for 64-bit Windows into
# build-windows/ (or the folder given first), on Debian with mingw-w64; further arguments go to
# CMake's configure step. Installs what is missing, cross-builds the libraries once into a cache
# that every clone of the engine on this machine shares, ~/.cache/quorvex/windows-deps
# (QUORVEX_WINDOWS_DEPS chooses another folder), and leaves the game as
# build-windows/get100-windows.zip, ready to unpack and run on Windows, and the engine's package
# for building Windows games as build-windows/quorvex-windows-sdk.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
shift || true
bash tools/install-deps.sh windows
deps=${QUORVEX_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvex/windows-deps}
bash tools/windows/build-deps.sh "$deps"

cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DQUORVEX_WINDOWS_PREFIX="$deps" -DENGINE_BENCH=OFF "$@"
# The build runs its generators (the font, the game's sounds, the examples' picture) under Wine,
# without address-space randomization, as wine-env.sh says why.
source tools/windows/wine-env.sh "$dir"
setarch "$(uname -m)" -R cmake --build "$dir" -j "$(nproc)"
# get100-windows.zip: the game as a player unpacks it (quorvex_package_windows in app/).
cmake --build "$dir" --target get100_zip
bash tools/windows/pack-sdk.sh "$dir"
