#!/usr/bin/env bash
# Checks the Windows package the way a game outside the tree uses it: packs the Windows build
# (build-windows/ or the folder given first) as quorvex-windows-sdk.zip, unpacks the zip into a
# temporary folder, cross-builds the guide's game in tests/package against it with find_package
# and the toolchain file the zip carries, packs it with its catch_zip target
# (quorvex_package_windows) and plays it as a player has it, on a virtual X server: unpacked
# from catch-windows.zip onto drive C: of a Wine prefix whose drive Z: maps no Linux folder, so
# that it reaches only what its zip holds. The zip must hold the licences of what it ships; the
# game (which ends at its start without the font it ships) must draw the bat and the ball
# through its own shader, and Escape must end it with exit code 0, its best score saved in the
# player's %APPDATA%\catch.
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
  echo "== catch_zip"
  cmake --build "$work/find" --target catch_zip >/dev/null
  mkdir -p "$work/unpacked"
  (cd "$work/unpacked" && cmake -E tar xf "$work/find/catch-windows.zip")
  for file in catch.exe SDL2.dll DejaVuSans.ttf licenses/SDL2/LICENSE.txt licenses/gcc/copyright \
    licenses/mingw-w64/copyright licenses/freetype/FTL.TXT licenses/zlib/copyright \
    licenses/dejavu/copyright; do
    [ -f "$work/unpacked/catch/$file" ] || { echo "catch-windows.zip has no catch/$file" >&2; exit 1; }
  done
  export QUORVEX_CHECK_INSIDE=1 LIBGL_ALWAYS_SOFTWARE=1
  xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash "$0" "$build" \
    "$work/find/catch-windows.zip"
  exit
fi

# No WINEPATH to the package's bin/: the zip must be enough.
source tools/windows/wine-env.sh "$build" player
rm -rf "$WINEPREFIX/drive_c/catch"
unzip -q "$2" -d "$WINEPREFIX/drive_c"
shots=$build/package-checks
rm -rf "$shots"
mkdir -p "$shots"
source tools/windows/drive.sh
# Started from a Linux folder, which this prefix cannot reach, Wine would say so.
appdata=$(cd "$WINEPREFIX/drive_c" && winepath -u "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")
rm -rf "$appdata/catch"

# The bat is 80 by 12: through the game's shader its 6 even rows are white and its 6 odd rows
# the grey of white at half the light, which only the shader makes.
if start "$WINEPREFIX/drive_c/catch/catch.exe" Catch; then
  white=0 grey=0 orange=0
  for _ in $(seq 30); do
    sleep 0.5
    picture=$(shot catch)
    white=$(count "$picture" 0 0 800 600 'r>0.95&&g>0.95&&b>0.95')
    grey=$(count "$picture" 0 0 800 600 'abs(r-0.5)<0.01&&abs(g-0.5)<0.01&&abs(b-0.5)<0.01')
    orange=$(count "$picture" 0 0 800 600 'r>0.95&&abs(g-0.78)<0.05&&b<0.05')
    [ "$white" -ge 480 ] && [ "$grey" -ge 480 ] && [ "$orange" -ge 100 ] && break
  done
  if [ "$white" -ge 480 ] && [ "$grey" -ge 480 ] && [ "$orange" -ge 100 ]; then
    echo "ok   catch.exe: draws the bat and the ball through its shader ($white white," \
      "$grey grey, $orange orange pixels)"
  else
    fail "catch.exe: $white white, $grey grey and $orange orange pixels, see $picture"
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
