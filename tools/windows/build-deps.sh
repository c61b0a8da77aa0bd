#!/usr/bin/env bash
# Cross-builds the libraries the engine uses for 64-bit Windows, from Debian's own source
# packages at pinned versions, into a prefix: DLLs in bin/, import libraries and pkg-config
# files in lib/, headers in include/.
#
#   bash tools/windows/build-deps.sh PREFIX
#
# The prefix is kept: a later run with the same versions and the same script does nothing.
# Sources come through apt-get source with a private sources list made from this machine's own
# apt sources, so the system's apt configuration is not touched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
self=$here/$(basename "$0")
prefix=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=$(nproc)
triplet=x86_64-w64-mingw32

# name=version of each Debian source package, in build order.
packages=(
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
  echo "Windows libraries: up to date in $prefix"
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

export CC=$triplet-gcc-posix CXX=$triplet-g++-posix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$triplet/lib/pkgconfig
export PKG_CONFIG_PATH=
export CPPFLAGS="-I$prefix/include -I/usr/$triplet/include"
export LDFLAGS="-L$prefix/lib -static-libgcc"
autotools=(--host=$triplet --prefix="$prefix" --enable-shared --disable-static)
cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64-x86_64.cmake"
  -DCMAKE_CROSSCOMPILING_EMULATOR= -DQUORVEX_WINDOWS_PREFIX="$prefix"
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)

fetch() { # name=version: unpacks the source package, prints its folder
  local name=${1%%=*}
  (cd "$work/src" && apt-get "${apt_options[@]}" source -qq "$1" >/dev/null 2>&1) ||
    { echo "cannot fetch the source package $1" >&2; exit 1; }
  find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${name%1.6}*" | head -n1
}

step() { echo "== $1: $(date +%T)"; }

# Builds and installs an autotools package whose configure has run; quiet unless it fails.
make_install() {
  make -j"$jobs" >"$work/make.log" 2>&1 && make install >>"$work/make.log" 2>&1 ||
    { tail -n 40 "$work/make.log" >&2; echo "building $p failed" >&2; exit 1; }
}
cmake_install() {
  cmake --build build -j"$jobs" >"$work/make.log" 2>&1 && cmake --install build >>"$work/make.log" 2>&1 ||
    { tail -n 40 "$work/make.log" >&2; echo "building $p failed" >&2; exit 1; }
}
# Copies the licence texts of the source package in the current folder (and the further files
# given after the name), and Debian's summary of them, into <prefix>/share/licenses/$1, from
# where a game's package takes those of the libraries it ships.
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
    libogg)
      licenses libogg
      ./configure "${autotools[@]}" >/dev/null
      make_install ;;
    libvorbis)
      licenses libvorbis
      # Built to decode and encode to the same bytes as Debian's Linux library:
      # - Debian's build puts dpkg-buildflags' -O2 after the -O3 -ffast-math that configure
      #   gives Linux hosts only. -ffast-math lets the compiler reorder float sums, and -O3's
      #   vectorising reorders them again; either moves decoded samples by 1.
      # - os.h stands floor(x + 0.5) in for rint on Windows, for compilers without C99's rint;
      #   mingw-w64 has rint, and the stand-in rounds halves up where rint rounds them to even,
      #   which changes what the encoder's noise normalisation picks.
      # - The encoder's psychoacoustic set-up squares a frequency held in a long, 32 bits on
      #   Windows, which overflows above 46 kHz (at rates over 92 kHz); its counters get the 64
      #   bits that long has on Linux.
      windows_block='/defined(_WIN32) && !defined(__SYMBIAN32__)/,/#endif/'
      sed -i "$windows_block{/define rint/d}" lib/os.h
      sed -i 's/^  long i,j,lo=-99,hi=1;$/  ogg_int64_t i,j,lo=-99,hi=1;/' lib/psy.c
      if sed -n "${windows_block}p" lib/os.h | grep -q rint ||
        ! grep -q '^  ogg_int64_t i,j,lo=-99,hi=1;$' lib/psy.c; then
        echo "libvorbis: os.h or psy.c is not as this build expects" >&2
        exit 1
      fi
      CFLAGS="-O2 -ffast-math" ./configure "${autotools[@]}" --disable-docs --disable-examples \
        --disable-oggtest >/dev/null
      # libtool exports every symbol; the .def files, with their empty LIBRARY lines, are for
      # Microsoft's tools.
      make_install ;;
    flac)
      licenses flac
      # Its autotools build makes no DLL for mingw; a static libFLAC inside libsndfile's DLL
      # would need FLAC__NO_DLL there.
      cmake -S . -B build "${cmake_cross[@]}" -DBUILD_SHARED_LIBS=ON -DBUILD_CXXLIBS=OFF \
        -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
        -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF >/dev/null
      cmake_install ;;
    opus)
      licenses opus
      # Its release CMake files are broken; autotools builds it.
      CPPFLAGS="$CPPFLAGS -D_FORTIFY_SOURCE=0" ./configure "${autotools[@]}" --disable-doc \
        --disable-extra-programs --disable-stack-protector >/dev/null
      make_install ;;
    libsndfile)
      licenses libsndfile
      # External formats (FLAC, Ogg Vorbis) come only together with Opus in this version.
      cmake -S . -B build "${cmake_cross[@]}" -DBUILD_SHARED_LIBS=ON -DENABLE_EXTERNAL_LIBS=ON \
        -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
        -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF >"$work/configure.log" 2>&1 ||
        { tail -n 30 "$work/configure.log" >&2; exit 1; }
      grep -q 'HAVE_EXTERNAL_XIPH_LIBS 1' build/src/config.h ||
        { echo "libsndfile configured without FLAC and Ogg" >&2; exit 1; }
      cmake_install ;;
    libpng1.6)
      licenses libpng
      ./configure "${autotools[@]}" >/dev/null
      make_install ;;
    freetype)
      # Its LICENSE.TXT names the two licences it may be taken under.
      licenses freetype docs/FTL.TXT docs/GPLv2.TXT
      cmake -S . -B build "${cmake_cross[@]}" -DBUILD_SHARED_LIBS=ON -DFT_REQUIRE_ZLIB=ON \
        -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        >/dev/null
      cmake_install ;;
    libsdl2)
      licenses SDL2
      cmake -S . -B build "${cmake_cross[@]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
        >/dev/null
      cmake_install ;;
    googletest)
      # Static, so that test programs need no DLL of it.
      cmake -S . -B build "${cmake_cross[@]}" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF \
        >/dev/null
      cmake_install ;;
    fmtlib)
      licenses fmt
      # Headers only: the engine's core compiles {fmt} header-only into itself (mingw-w64 g++
      # 12 has no std::format), so no DLL of it ships.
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
# The engine's programs have their own main and are console programs: SDL's main wrapper, which
# renames main, and its switch to a program without a console stay out.
sed -i 's/ -Dmain=SDL_main//; s/ -lmingw32//; s/ -mwindows//; s/ -lSDL2main//' \
  "$prefix/lib/pkgconfig/sdl2.pc"
# zlib comes with Debian's mingw packages; its DLL goes with the others.
cp /usr/$triplet/lib/zlib1.dll "$prefix/bin/"
# The licences of what comes from Debian's own packages: zlib; the GCC runtime and libstdc++ and
# mingw-w64's winpthreads, which every program links statically; and DejaVu, the font the
# examples ship.
for entry in zlib:libz-mingw-w64 gcc:gcc-mingw-w64-base mingw-w64:mingw-w64-common \
  dejavu:fonts-dejavu-core; do
  mkdir -p "$prefix/share/licenses/${entry%%:*}"
  cp "/usr/share/doc/${entry#*:}/copyright" "$prefix/share/licenses/${entry%%:*}/"
done

rm -rf "$work"
step "Windows libraries built in $prefix"
