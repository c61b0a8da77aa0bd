#!/usr/bin/env bash
# Makes the pictures in the docs from the screenshot tests, so that they show what the tests
# checked and never go stale: runs the examples' tests and the game's process test with
# QUORVEX_SHOT_DIR set (the tests then keep a copy of each screenshot they take), and writes
# the chosen screenshots, at their own size, into docs/images/: example-<name>.png for each
# program in examples/ (examples/README.md shows them), game-title.png and game-run.png (the
# README). The docs show them smaller; a click on one opens it whole.
# Needs a build with the tests and examples (tools/build.sh makes one), Xvfb, xdotool and
# ImageMagick (tools/install-deps.sh installs them).
# Usage: bash tools/make-doc-images.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d /tmp/quorvex-doc-images.XXXXXX)
trap 'rm -rf "$work"' EXIT
shots=$work/shots
mkdir -p "$work/run" "$shots"

cmake --build "$build" -j2 --target test_examples test_game >/dev/null
# The tests write their own screenshots into the working folder: a folder of its own.
(cd "$work/run" && QUORVEX_SHOT_DIR="$shots" "$build/bin/test_examples" >"$work/examples.log" 2>&1) || {
  cat "$work/examples.log" >&2
  echo "make-doc-images: the examples' tests failed" >&2
  exit 1
}
(cd "$work/run" && QUORVEX_SHOT_DIR="$shots" "$build/bin/test_game" \
  --gtest_filter=GameProcess.TitleScreenARunTheMusicAndEscape >"$work/game.log" 2>&1) || {
  cat "$work/game.log" >&2
  echo "make-doc-images: the game's process test failed" >&2
  exit 1
}

# No metadata and at most 256 colours: the screens are mostly flat colours, so a palette keeps
# the files small without blurring the built-in font's pixels.
keep() {
  local from=$shots/$1.png to=$root/docs/images/$2.png
  if [ ! -f "$from" ]; then
    echo "make-doc-images: no screenshot $1.png from the tests; kept: $(cd "$shots" && echo *)" >&2
    exit 1
  fi
  convert "$from" -strip +dither -colors 256 -define png:compression-level=9 "$to"
  echo "docs/images/$2.png"
}

# Which of a test's screenshots shows its example best, when it is not the first one.
declare -A pick=([collision]=2 [gamepad]=2)
for source in examples/*.cpp; do
  name=$(basename "$source" .cpp)
  keep "example_${name}_${pick[$name]:-1}" "example-$name"
done
keep game_title game-title
keep game_run game-run
