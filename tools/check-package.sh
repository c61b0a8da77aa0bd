#!/usr/bin/env bash
# Checks the engine as a package, the way a game outside the tree uses it: installs the engine
# from an existing build folder into a temporary prefix, then builds the small game in
# tests/package three ways (find_package, add_subdirectory, pkg-config) and runs each build under
# its own Xvfb: the window must open and draw, and Escape must end the game with exit code 0.
# Also checks that the game printed in docs/getting-started.md is tests/package/catch.cpp, and
# that its other code is taken from programs that are built (tools/check-guide-code.py).
# Usage: bash tools/check-package.sh [engine build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
work=$(mktemp -d /tmp/quorvex-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null &&
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The guide's game is the game built here, word for word, and its other code is code the build
# compiles.
python3 tools/check-guide-code.py

echo "== install into $work/prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
if [ -d "$work/prefix/include/quorvex/platform" ]; then
  echo "platform/ headers were installed" >&2
  exit 1
fi

echo "== find_package"
cmake -S tests/package -B "$work/find" "${generator[@]}" "${launcher[@]}" \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/find" -j2 >/dev/null

echo "== add_subdirectory"
cmake -S tests/package -B "$work/sub" "${generator[@]}" "${launcher[@]}" \
  -DQUORVEX_SOURCE_DIR="$root" >/dev/null
cmake --build "$work/sub" -j2 --target catch >/dev/null
if [ -e "$work/sub/quorvex/tests" ] || [ -e "$work/sub/quorvex/bench" ]; then
  echo "add_subdirectory built the engine's tests or benchmarks" >&2
  exit 1
fi

echo "== pkg-config"
mkdir -p "$work/pc"
# Without CMake, nothing copies the game's font beside it.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work/pc/"
# shellcheck disable=SC2046
g++ -o "$work/pc/catch" tests/package/catch.cpp \
  $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs quorvex)

play() { bash tools/play-package-game.sh "$1" "$work"; }
play "$work/find/catch"
play "$work/sub/catch"
play "$work/pc/catch"
echo "package check passed"
