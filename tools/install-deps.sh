#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need, when missing.
# With "windows", also what cross-building for Windows and testing under Wine need; with "web",
# what building for the browser and testing in headless Chromium need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libx11-dev libgl-dev libvorbis-dev libsndfile1-dev libpng-dev libfreetype-dev libopenal-dev
  # FormatString builds on {fmt} where the standard library has no std::format (g++ 12).
  libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils mesa-utils libgl1-mesa-dri vorbis-tools imagemagick fonts-dejavu-core
  # The X core fonts: the window system's message box draws its text with them. Only a
  # recommendation of the X server, so an install without recommendations lacks them.
  xfonts-base
  clang libclang-rt-14-dev
  # tools/make-perf-charts.py draws the charts of docs/performance.md.
  python3
)
if [ "${1:-}" = windows ]; then
  packages+=(
    # The posix thread model: the default win32 one has no std::thread or std::mutex.
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev libz-mingw-w64-dev libz-mingw-w64
    # The libraries are cross-built from Debian's source packages.
    dpkg-dev autoconf automake libtool make
    wine wine64 zip unzip
    # setarch, with which the tests run Wine without address-space randomization.
    util-linux
  )
fi
if [ "${1:-}" = web ]; then
  packages+=(
    # Debian's Emscripten and the node modules its compiler loads (acorn) from /usr/share/nodejs.
    emscripten
    # The libraries are built for the web from Debian's source packages.
    dpkg-dev autoconf automake libtool make
    # tools/web/check-package.sh reads the page zip's listing.
    unzip
    # The page's tests run in headless Chromium, driven through the DevTools protocol.
    chromium python3-websocket
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
