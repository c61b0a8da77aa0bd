# The engine as a Debian package for games: `cpack -G DEB` (or the `package` target) in a build
# folder makes quorvex-dev_<version>_<arch>.deb from the install rules of QuorvexPackage.cmake,
# installed under /usr. A build configured with -DCMAKE_INSTALL_PREFIX=/usr puts the libraries
# in Debian's multiarch folder; tools/make-deb.sh configures and builds one like that.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex-dev)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quorvex)
set(CPACK_PACKAGE_CONTACT "Quorvex developers <quorvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "small 2D game engine in C++20: headers, static libraries, CMake and pkg-config files")
# The lines after the summary; CPack indents them as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "OpenGL 2D drawing, images, bitmap and TrueType text, pixel-exact collision, polled input,
a software audio mixer with Ogg, WAV, AIFF and FLAC loaders, streams and file helpers.
A game links it with find_package(Quorvex) and Quorvex::Quorvex, or pkg-config quorvex.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Only static libraries and text files: nothing for dpkg-shlibdeps to look at. A game links the
# libraries the engine uses itself, so their development packages come along: one for each
# package that QuorvexConfig.cmake.in finds and quorvex.pc.in requires, and pkg-config, through
# which both find SDL2, Vorbis and libsndfile.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-dev, libgl-dev, libx11-dev, libpng-dev, libfreetype-dev, libvorbis-dev, libogg-dev, libsndfile1-dev, pkg-config")
# The libraries are built by Debian 12's g++ 12 for C++20.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cmake (>= 3.25), g++ (>= 4:12)")
include(CPack)
