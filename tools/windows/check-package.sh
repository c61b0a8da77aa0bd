#!/usr/bin/env bash
# Checks the Windows package the way a game outside the tree uses it: packs the Windows build
# (build-windows/ or the folder given first) as quorvex-windows-sdk.zip, unpacks the zip into a
# temporary folder, cross-builds the guide's game in tests/package against it with find_package
# and the toolchain file the zip carries, and plays it under Wine with the package's bin/ on the
# DLL search path, on a virtual X server: it must draw the bat and the ball, and Escape must end
# it with exit code 0, its best score saved in the player's %APPDATA%\catch.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(cd "${1:-build-windows}" && pwd)
if [ -z "${QUORVEX_CHECK_INSIDE:-}" ]; then
  work=$(mktemp -d /tmp/quorvex-windows-package.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  echo "== the SDK zip, unpacked into $work"
  bash tools/windows/pack-sdk.sh "$build" >/dev/null
  (cd "$work" && cmake -E tar xf "$build/quorvex-windows-sdk.zip")
  mv "$work/quorvex-windows-sdk" "$work/prefix"
  toolchain=$work/prefix/lib/cmake/Quorvex/mingw-w64-x86_64.cmake
  for file in "$toolchain" "$work/prefix/lib/cmake/Quorvex/QuorvexConfig.cmake"; do
    [ -f "$file" ] || { echo "the SDK zip has no ${file#"$work/prefix/"}" >&2; exit 1; }
  done
  if grep -rl -e "$root" -e "$build" "$work/prefix/lib/cmake" "$work/prefix/lib/pkgconfig"; then
    echo "the files above name the engine's source or build folders" >&2
    exit 1
  fi
  if [ -d "$work/prefix/include/quorvex/platform" ]; then
    echo "platform/ headers were installed" >&2
    exit 1
  fi
  for dll in SDL2.dll zlib1.dll; do
    [ -f "$work/prefix/bin/$dll" ] || { echo "the package has no bin/$dll" >&2; exit 1; }
  done
  echo "== find_package, cross-built"
  # Nothing but the unpacked zip: the game does not see the folder the engine's libraries were
  # built in, nor the engine's source tree.
  env -u QUORVEX_WINDOWS_PREFIX cmake -S tests/package -B "$work/find" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
  cmake --build "$work/find" -j2 >/dev/null
  export QUORVEX_CHECK_INSIDE=1 LIBGL_ALWAYS_SOFTWARE=1 QUORVEX_PACKAGE=$work/prefix
  xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash "$0" "$build" "$work/find/catch.exe"
  exit
fi

source tools/windows/wine-env.sh "$build"
export WINEPATH=$(winepath -w "$QUORVEX_PACKAGE/bin")
shots=$build/package-checks
rm -rf "$shots"
mkdir -p "$shots"
source tools/windows/drive.sh
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")
rm -rf "$appdata/catch"

if start "$2" Catch; then
  white=0 orange=0
  for _ in $(seq 30); do
    sleep 0.5
    picture=$(shot catch)
    white=$(count "$picture" 0 0 800 600 'r>0.95&&g>0.95&&b>0.95')
    orange=$(count "$picture" 0 0 800 600 'r>0.95&&abs(g-0.78)<0.05&&b<0.05')
    [ "$white" -ge 960 ] && [ "$orange" -ge 100 ] && break
  done
  if [ "$white" -ge 960 ] && [ "$orange" -ge 100 ]; then
    echo "ok   catch.exe: draws the bat and the ball"
  else
    fail "catch.exe: $white white and $orange orange pixels, see $picture"
  fi
  escape_ends Catch
  [ -f "$appdata/catch/best.txt" ] || fail "catch.exe: no best score in $appdata/catch"
else
  fail "catch.exe: no window ($(tail -n 5 "$shots/Catch.log"))"
fi
wineserver -k || true
if ((failures)); then
  exit 1
fi
echo "Windows package check passed"
