#!/usr/bin/env bash
# Packs the Windows build of the game (build-windows/ or the folder given) into
# <build>/get100-windows.zip: one folder holding get100.exe, the DLLs it loads and its three
# sounds, which runs where it is unpacked.
set -euo pipefail
build=$(cd "${1:-build-windows}" && pwd)
stage=$build/package-game/get100
rm -rf "$build/package-game" "$build/get100-windows.zip"
mkdir -p "$stage"
cp "$build/bin/get100.exe" "$build/bin/1.ogg" "$build/bin/2.ogg" "$build/bin/m.ogg" "$stage/"
bash "$(dirname "$0")/copy-dlls.sh" "$stage/get100.exe" "$build/bin" "$stage"
# A player needs no debugging information: it is most of the size of each file.
x86_64-w64-mingw32-strip --strip-debug "$stage"/*.exe "$stage"/*.dll
(cd "$build/package-game" && zip -qr "$build/get100-windows.zip" get100)
echo "The game for Windows: $build/get100-windows.zip"
