#!/usr/bin/env bash
# Packs the Windows build of the engine (build-windows/ or the folder given) into
# <build>/quorvex-windows-sdk.zip: one folder, quorvex-windows-sdk, holding all that
# `cmake --install` puts in a prefix: the headers, the engine's static libraries, the libraries
# it uses (DLLs in bin/, import libraries in lib/) and the CMake package with the toolchain
# file. A game is cross-built against the unpacked folder as against an installed package.
set -euo pipefail
build=$(cd "${1:-build-windows}" && pwd)
stage=$build/package-sdk
rm -rf "$stage" "$build/quorvex-windows-sdk.zip"
mkdir -p "$stage"
cmake --install "$build" --prefix "$stage/quorvex-windows-sdk" >/dev/null
# libpng's install links its unversioned names to the versioned ones; unpacked on Windows they
# would be small text files, so the zip holds copies.
find "$stage" -type l -print0 | while IFS= read -r -d '' link; do
  cp --remove-destination "$(readlink -f "$link")" "$link"
done
(cd "$stage" && cmake -E tar cf "$build/quorvex-windows-sdk.zip" --format=zip quorvex-windows-sdk)
echo "The engine for Windows games: $build/quorvex-windows-sdk.zip"
