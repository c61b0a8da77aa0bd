#!/usr/bin/env bash
# Checks the engine's Debian package end to end: makes it with tools/make-deb.sh in its own
# build folder (default build-deb), checks its name, files and dependencies, installs it with
# apt-get, builds the guide's game (tests/package) with find_package and with pkg-config and no
# paths given, plays each build on its own Xvfb server, and removes the package again on the
# way out, so the machine is left as it was. Needs root or sudo.
# Usage: bash tools/check-deb.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-deb}
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
fail() {
  echo "check-deb: $*" >&2
  exit 1
}
# Runs a command with its output kept, shown only when it fails.
quiet() {
  "$@" >"$work/step.log" 2>&1 || {
    cat "$work/step.log" >&2
    fail "failed: $*"
  }
}
if dpkg-query -W -f='${Status}' quorvex-dev 2>/dev/null | grep -q "install ok installed"; then
  fail "quorvex-dev is installed already; remove it first (apt-get remove quorvex-dev)"
fi
work=$(mktemp -d /tmp/quorvex-deb.XXXXXX)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    $SUDO apt-get remove -y quorvex-dev >/dev/null || echo "check-deb: could not remove quorvex-dev" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
start=$SECONDS

echo "== make the package in $build"
deb=$(JOBS=${JOBS:-2} bash tools/make-deb.sh "$build")
made=$SECONDS
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[^=]*=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "quorvex-dev_${version}_${arch}.deb" ] || fail "unexpected name $deb"
[ "$(dpkg-deb -f "$deb" Package)" = quorvex-dev ] || fail "the package is not named quorvex-dev"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

echo "== files"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
libdir=$(dirname "$(grep -m1 '/libquorvex_core\.a$' "$work/files")") || fail "no libquorvex_core.a"
expected=(/usr/include/quorvex/quorvex.h "$libdir/pkgconfig/quorvex.pc"
  "$libdir/cmake/Quorvex/QuorvexConfig.cmake" "$libdir/cmake/Quorvex/QuorvexConfigVersion.cmake"
  "$libdir/cmake/Quorvex/QuorvexTargets.cmake")
for layer in engine render2d graphics audio system pixmap platform util core; do
  expected+=("$libdir/libquorvex_$layer.a")
done
for f in "${expected[@]}"; do
  grep -qx "$f" "$work/files" || fail "$f is not in the package"
done
# Only the engine, and only under /usr/include/quorvex and the library folder.
if grep -v -e '/$' "$work/files" | grep -v -e "^/usr/include/quorvex/" -e "^$libdir/"; then
  fail "the files above do not belong in the package"
fi
if grep -e '/platform/' -e get100 -e gtest -e '/examples/' -e '/bin/' "$work/files"; then
  fail "the files above are not the engine's public part"
fi

echo "== dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
# Every module that quorvex.pc requires comes from a package the .deb depends on.
dpkg-deb -x "$deb" "$work/root"
requires=$(sed -n 's/^Requires: //p' "$work/root$libdir/pkgconfig/quorvex.pc")
[ -n "$requires" ] || fail "quorvex.pc requires nothing"
for module in $requires pkg-config; do
  if [ "$module" = pkg-config ]; then
    file=$(command -v pkg-config)
  else
    file=$(pkg-config --variable=pcfiledir "$module")/$module.pc
  fi
  owner=$(dpkg -S "$(readlink -f "$file")" 2>/dev/null | head -1 | cut -d: -f1) ||
    fail "no Debian package holds $file"
  case "$module" in pkg-config) owner="pkg-config|pkgconf" ;; esac
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxE "$owner" ||
    fail "$module comes from $owner, which the package does not depend on"
done
# The CMake and pkg-config files name no folder of this build (the libraries' debugging
# information does, for their sources).
if grep -rl -e "$root" "$work/root$libdir/cmake" "$work/root$libdir/pkgconfig"; then
  fail "the files above name the build's own folders"
fi

echo "== apt-get install"
installed=1
quiet $SUDO apt-get install -y "$deb"
pkg-config --exists quorvex || fail "pkg-config does not find quorvex"
[ "$(pkg-config --modversion quorvex)" = "$version" ] || fail "pkg-config gives another version"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
echo "== the guide's game with find_package, no prefix path"
quiet cmake -S tests/package -B "$work/find" "${generator[@]}"
quiet cmake --build "$work/find" -j2
echo "== the guide's game with pkg-config, no PKG_CONFIG_PATH"
mkdir -p "$work/pc"
# Without CMake, nothing copies the game's font beside it.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work/pc/"
# shellcheck disable=SC2046
quiet g++ -o "$work/pc/catch" tests/package/catch.cpp $(pkg-config --cflags --libs quorvex)

play() { bash tools/play-package-game.sh "$1" "$work" || fail "$1: not played through"; }
play "$work/find/catch"
play "$work/pc/catch"

echo "== apt-get remove"
quiet $SUDO apt-get remove -y quorvex-dev
installed=0
[ ! -e /usr/include/quorvex/quorvex.h ] || fail "removing the package left its headers"
echo "deb check passed: package made in $((made - start)) s, checked in $((SECONDS - made)) s"
