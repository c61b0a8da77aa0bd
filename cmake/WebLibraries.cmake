# The web (Emscripten): the libraries the engine uses are static, built by
# tools/web/build-deps.sh into the prefix QUORVEX_WEB_PREFIX names (the engine's installed web
# package is such a prefix too). Included before the libraries are found, so that CMake's find
# modules and pkg-config look there; quorvex_web_libraries() completes them once found.
if(NOT QUORVEX_WEB_PREFIX OR NOT EXISTS "${QUORVEX_WEB_PREFIX}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "No web libraries in QUORVEX_WEB_PREFIX (${QUORVEX_WEB_PREFIX}): "
    "tools/web/build-deps.sh builds them, tools/build-web.sh passes their prefix")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${QUORVEX_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} "${QUORVEX_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# quorvex_package_web takes the licence texts of the libraries a page links from here.
set_property(GLOBAL PROPERTY QUORVEX_WEB_LICENSES ${QUORVEX_WEB_PREFIX}/share/licenses)

# Tests and build-time generators run under node, the emulator emcmake names, with a flag that
# node 20 no longer takes and programs without threads do not need.
if("--experimental-wasm-threads" IN_LIST CMAKE_CROSSCOMPILING_EMULATOR)
  list(REMOVE_ITEM CMAKE_CROSSCOMPILING_EMULATOR --experimental-wasm-threads)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE STRING
    "Runs the web build's programs" FORCE)
endif()

# OpenGL is WebGL through Emscripten's own GL library, which emcc links by itself.
if(NOT TARGET OpenGL::GL)
  add_library(OpenGL::GL INTERFACE IMPORTED)
endif()

function(quorvex_web_libraries)
  # pkg-config's targets carry the shared libraries' link lines; static ones need the
  # libraries those use too (libsndfile's FLAC, Opus and Vorbis).
  foreach(module SDL2 VORBIS SNDFILE VORBISENC)
    if(TARGET PkgConfig::${module} AND ${module}_STATIC_LDFLAGS)
      set_property(TARGET PkgConfig::${module} PROPERTY
        INTERFACE_LINK_LIBRARIES ${${module}_STATIC_LDFLAGS})
    endif()
  endforeach()
  # A static FreeType reads PNG glyphs and compressed fonts through libpng and zlib.
  if(TARGET Freetype::Freetype AND TARGET PNG::PNG)
    set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES PNG::PNG)
  endif()
endfunction()
