#!/usr/bin/env bash
# Builds the engine alone (no game, tests, examples or benchmarks) into build-deb/ (or the folder
# given first), installed under /usr, and packs it as <folder>/quorvex-dev_<version>_<arch>.deb.
# Installs what building needs first, when missing. Further arguments go to CMake's configure
# step; JOBS limits the build's jobs (default: the number of cores). Says each step and shows
# the build's progress on stderr, and prints the .deb's path alone on stdout; install it with
# sudo apt-get install <path>.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
shift || true
step() { echo "== $*" >&2; }
step "packages the build needs"
bash tools/install-deps.sh >&2
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null &&
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
step "configure $dir"
cmake -S . -B "$dir" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_INSTALL_PREFIX=/usr -DENGINE_TESTS=OFF -DENGINE_GAME=OFF -DENGINE_EXAMPLES=OFF \
  -DENGINE_BENCH=OFF -DENGINE_INSTALL=ON "$@" >/dev/null
jobs=${JOBS:-$(nproc)}
step "build the engine with $jobs jobs (a few minutes the first time)"
# One line per file the build makes, a few hundred in all.
cmake --build "$dir" -j "$jobs" >&2
step "pack the .deb"
rm -f "$dir"/quorvex-dev_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[^=]*=//p' "$dir/CMakeCache.txt")
deb="$(cd "$dir" && pwd)/quorvex-dev_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  echo "cpack did not make $deb" >&2
  exit 1
fi
echo "$deb"
