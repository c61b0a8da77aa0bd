#!/usr/bin/env bash
# Checks the engine's web package the way a game outside the tree uses it: installs the engine
# from a web build folder into a prefix, then builds the guide's game (tests/package) against it
# with find_package under emcmake, packs its page and plays it in headless Chromium
# (tools/web/play-package-game.py). The page is left: <work>/catch/catch/index.html with its
# script, WebAssembly and packed files, and <work>/catch/catch-web.zip.
# Usage: bash tools/web/check-package.sh [web build folder, default build-web] [work folder,
# default <build>/package-check]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build-web}" && pwd)
work=${2:-$build/package-check}
source tools/web/emscripten-env.sh
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

echo "== install into $work/prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
if [ -d "$work/prefix/include/quorvex/platform" ]; then
  echo "platform/ headers were installed" >&2
  exit 1
fi
# The package may move: no path of the build, the sources or the libraries' cache is written in it.
deps=$(sed -n 's/^QUORVEX_WEB_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
if grep -rl -e "$PWD" -e "$build" -e "$deps" "$work/prefix/lib/cmake" "$work/prefix/lib/pkgconfig"; then
  echo "the files above name the build's own folders" >&2
  exit 1
fi
for absent in include/gtest include/fmt lib/libgtest.a; do
  if [ -e "$work/prefix/$absent" ]; then
    echo "the web package holds $absent, which only the engine's own build uses" >&2
    exit 1
  fi
done

echo "== find_package under emcmake"
# Emscripten's toolchain looks for packages below its find roots only.
emcmake cmake -S tests/package -B "$work/catch" -G Ninja -DCMAKE_FIND_ROOT_PATH="$work/prefix" \
  >"$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/catch" -j2 --target catch_zip >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log" >&2; exit 1; }

page=$work/catch/catch
for file in index.html index.js index.wasm index.data; do
  [ -s "$page/$file" ] || { echo "the page has no $file" >&2; exit 1; }
done
# The game's font is packed into the page under its own name.
grep -q '"/DejaVuSans.ttf"' "$page/index.js" ||
  { echo "the page does not pack DejaVuSans.ttf" >&2; exit 1; }
# A page zip: the page's files at the top, the licence of every library linked in, and
# DejaVu's where the page packs its font (the game's sounds are its own).
check_zip() { # zip, then "dejavu" when the page packs a DejaVu font
  local listing entry
  listing=$(unzip -Z1 "$1")
  for entry in index.html index.js index.wasm index.data licenses/SDL2/copyright \
    licenses/libvorbis/copyright licenses/freetype/FTL.TXT licenses/emscripten/copyright \
    licenses/fmt/copyright; do
    grep -qx "$entry" <<<"$listing" || { echo "$1 lacks $entry" >&2; exit 1; }
  done
  local packs=0 carries=0
  [ "${2:-}" = dejavu ] && packs=1
  grep -qx licenses/dejavu/copyright <<<"$listing" && carries=1
  if ((packs && !carries)); then
    echo "$1 lacks DejaVu's licence" >&2
    exit 1
  fi
  if ((carries && !packs)); then
    echo "$1 carries DejaVu's licence but packs no DejaVu font" >&2
    exit 1
  fi
}
check_zip "$work/catch/catch-web.zip" dejavu
check_zip "$build/get100-web.zip"
# Debian's Python has python3-websocket, which the browser driver uses.
/usr/bin/python3 tools/web/play-package-game.py "$page"
echo "web package check passed: $page/index.html"
