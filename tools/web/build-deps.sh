#!/usr/bin/env bash
# Builds the libraries the engine uses for the web, with Debian's Emscripten, from Debian's own
# source packages at pinned versions, into a prefix: static libraries and pkg-config files in
# lib/, headers in include/, the libraries' licence texts in share/licenses/.
#
#   bash tools/web/build-deps.sh PREFIX
#
# The prefix is kept: a later run with the same versions and the same script does nothing.
# Sources come through apt-get source with a private sources list made from this machine's own
# apt sources, so the system's apt configuration is not touched. Everything is built without
# threads: a page that uses them needs cross-origin isolation headers from its server, and the
# game's page must work from a plain static file server.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
self=$here/$(basename "$0")
prefix=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=$(nproc)
source "$here/emscripten-env.sh"

# name=version of each Debian source package, in build order.
packages=(
  zlib=1:1.2.13.dfsg-1
  libogg=1.3.5-3
  libvorbis=1.3.7-1
  flac=1.4.2+ds-2
  opus=1.3.1-3
  libsndfile=1.2.0-1+deb12u1
  libpng1.6=1.6.39-2+deb12u5
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2=2.26.5+dfsg-1
  googletest=1.12.1-0.2
  fmtlib=9.1.0+ds1-2
)

# Each library is rebuilt only when its version or the lines that build it change.
stamp_of() { # name=version
  local name=${1%%=*}
  { echo "$1"; sed -n "/^    $name)/,/;;/p" "$self"; } | sha256sum | cut -c1-16
}
mkdir -p "$prefix/.stamps"
up_to_date=1
for p in "${packages[@]}"; do
  [ "$(cat "$prefix/.stamps/${p%%=*}" 2>/dev/null)" = "$(stamp_of "$p")" ] || up_to_date=0
done
if ((up_to_date)); then
  echo "Web libraries: up to date in $prefix"
  exit 0
fi

work=$prefix/.work
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d" "$work/src"

# A deb-src entry for each deb entry of this machine's sources, in both formats apt reads.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed -n '/^Types:.*\bdeb\b/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/' \
    >>"$work/apt/sources.list.d/src.sources"
  echo >>"$work/apt/sources.list.d/src.sources"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$work/apt/sources.list.d/src.list"
done
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
  -o "Dir::State::Lists=$work/apt/lists" -o APT::Get::Only-Source=true)
apt-get "${apt_options[@]}" update -qq

# emconfigure and emcmake hand pkg-config this path besides Emscripten's own.
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export CPPFLAGS="-I$prefix/include"
# A configure script runs its test programs under node 20, whose fetch cannot load a .wasm
# from a file: the programs compile their WebAssembly synchronously instead.
export LDFLAGS="-L$prefix/lib -sWASM_ASYNC_COMPILATION=0"
autotools=(--prefix="$prefix" --disable-shared --enable-static)
cmake_web=(-G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)

fetch() { # name=version: unpacks the source package, prints its folder
  local name=${1%%=*}
  (cd "$work/src" && apt-get "${apt_options[@]}" source -qq "$1" >/dev/null 2>&1) ||
    { echo "cannot fetch the source package $1" >&2; exit 1; }
  find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${name%1.6}*" | head -n1
}

step() { echo "== $1: $(date +%T)"; }

# Runs a configure step quietly unless it fails.
configure() {
  "$@" >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log" >&2; echo "configuring $p failed" >&2; exit 1; }
}
# Builds and installs an autotools package whose configure has run; quiet unless it fails.
make_install() {
  emmake make -j"$jobs" >"$work/make.log" 2>&1 && emmake make install >>"$work/make.log" 2>&1 ||
    { tail -n 40 "$work/make.log" >&2; echo "building $p failed" >&2; exit 1; }
}
cmake_install() {
  cmake --build build -j"$jobs" >"$work/make.log" 2>&1 && cmake --install build >>"$work/make.log" 2>&1 ||
    { tail -n 40 "$work/make.log" >&2; echo "building $p failed" >&2; exit 1; }
}
# Copies the licence texts of the source package in the current folder (and the further files
# given after the name), and Debian's summary of them, into <prefix>/share/licenses/$1, from
# where a game's page takes those of the libraries it links.
licenses() {
  local into=$prefix/share/licenses/$1
  shift
  rm -rf "$into"
  mkdir -p "$into"
  find . -maxdepth 1 -type f \( -iname 'COPYING*' -o -iname 'LICENSE*' -o -iname 'LICENCE*' \) \
    -exec cp {} "$into/" \;
  cp debian/copyright "$@" "$into/"
}

for p in "${packages[@]}"; do
  name=${p%%=*}
  [ "$(cat "$prefix/.stamps/$name" 2>/dev/null)" = "$(stamp_of "$p")" ] && continue
  step "$p"
  src=$(fetch "$p")
  cd "$src"
  case $name in
    zlib)
      licenses zlib
      configure emconfigure ./configure --static --prefix="$prefix"
      make_install ;;
    libogg)
      licenses libogg
      # Its CMake build finds no 16-bit type under Emscripten; autotools does.
      configure emconfigure ./configure "${autotools[@]}"
      make_install ;;
    libvorbis)
      licenses libvorbis
      # The flags of Debian's Linux build, which decodes the engine's test sounds to the bytes
      # the tests expect. The encoder's psychoacoustic set-up squares a frequency held in a
      # long, 32 bits in WebAssembly, which overflows above 46 kHz (at rates over 92 kHz); its
      # counters get the 64 bits that long has on Linux.
      sed -i 's/^  long i,j,lo=-99,hi=1;$/  ogg_int64_t i,j,lo=-99,hi=1;/' lib/psy.c
      grep -q '^  ogg_int64_t i,j,lo=-99,hi=1;$' lib/psy.c ||
        { echo "libvorbis: psy.c is not as this build expects" >&2; exit 1; }
      CFLAGS="-O2 -ffast-math" configure emconfigure ./configure "${autotools[@]}" --disable-docs \
        --disable-examples --disable-oggtest
      make_install ;;
    flac)
      licenses flac
      configure emcmake cmake -S . -B build "${cmake_web[@]}" -DBUILD_CXXLIBS=OFF \
        -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
        -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
      cmake_install ;;
    opus)
      licenses opus
      # configure takes the build machine for the host: no x86 intrinsics or run-time CPU
      # detection in WebAssembly.
      CPPFLAGS="$CPPFLAGS -D_FORTIFY_SOURCE=0" configure emconfigure ./configure "${autotools[@]}" \
        --disable-doc --disable-extra-programs --disable-stack-protector --disable-intrinsics \
        --disable-rtcd --disable-asm
      make_install ;;
    libsndfile)
      licenses libsndfile
      # External formats (FLAC, Ogg Vorbis) come only together with Opus in this version.
      configure emcmake cmake -S . -B build "${cmake_web[@]}" -DENABLE_EXTERNAL_LIBS=ON \
        -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
        -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DBUILD_REGTEST=OFF
      grep -q 'HAVE_EXTERNAL_XIPH_LIBS 1' build/src/config.h ||
        { echo "libsndfile configured without FLAC and Ogg" >&2; exit 1; }
      cmake_install ;;
    libpng1.6)
      licenses libpng
      configure emcmake cmake -S . -B build "${cmake_web[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
      cmake_install ;;
    freetype)
      # Its LICENSE.TXT names the two licences it may be taken under.
      licenses freetype docs/FTL.TXT docs/GPLv2.TXT
      configure emcmake cmake -S . -B build "${cmake_web[@]}" -DFT_REQUIRE_ZLIB=ON \
        -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
      cmake_install ;;
    libsdl2)
      licenses SDL2
      configure emcmake cmake -S . -B build "${cmake_web[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
        -DSDL_TEST=OFF -DSDL_THREADS=OFF
      cmake_install ;;
    googletest)
      # Capturing a stream duplicates a file onto the stream's descriptor and closes the file's
      # own; under Node.js on the real file system Emscripten's duplicate shares node's
      # descriptor, which that close then closes for both, and nothing is captured. The file's
      # descriptor stays open instead, one per capture.
      grep -q '^    close(captured_fd);$' googletest/src/gtest-port.cc ||
        { echo "googletest: gtest-port.cc is not as this build expects" >&2; exit 1; }
      sed -i '/^    close(captured_fd);$/d' googletest/src/gtest-port.cc
      # Its catch blocks, which report a test's exceptions, stay in only with -fexceptions.
      configure emcmake cmake -S . -B build "${cmake_web[@]}" -Dgtest_disable_pthreads=ON \
        -DCMAKE_CXX_FLAGS=-fexceptions
      cmake_install ;;
    fmtlib)
      licenses fmt
      # Headers only: the engine's core compiles {fmt} header-only into itself (Emscripten's
      # libc++ has no std::format).
      rm -rf "$prefix/include/fmt"
      mkdir -p "$prefix/include"
      cp -r include/fmt "$prefix/include/fmt" ;;
  esac
  cd "$prefix"
  stamp_of "$p" >"$prefix/.stamps/$name"
done

# The pkg-config files find their prefix from their own place, so that the prefix can move
# (into an installed package of the engine).
for pc in "$prefix"/lib/pkgconfig/*.pc; do
  sed -i "s|^prefix=.*|prefix=\${pcfiledir}/../..|; s|$prefix|\${prefix}|g" "$pc"
done
# The licences of what comes from Debian's own packages: Emscripten, whose C and C++ libraries
# every page links, and DejaVu, the font the examples ship.
for entry in emscripten:emscripten dejavu:fonts-dejavu-core; do
  mkdir -p "$prefix/share/licenses/${entry%%:*}"
  cp "/usr/share/doc/${entry#*:}/copyright" "$prefix/share/licenses/${entry%%:*}/"
done

rm -rf "$work"
step "Web libraries built in $prefix"
