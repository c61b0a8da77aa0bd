# The engine as a package: the Quorvex::Quorvex target, installed headers and libraries, the
# CMake package config and a pkg-config file.

# Layers in link order, highest first (each links only the ones after it).
set(QUORVEX_LAYERS engine render2d graphics audio system pixmap platform util core)

# The public headers: include/quorvex/quorvex.h and every engine header it reaches. platform/
# is never among them; a public header that includes one stops the configuration here.
function(quorvex_public_headers out)
  set(pending ${PROJECT_SOURCE_DIR}/include/quorvex/quorvex.h)
  set(found "")
  while(pending)
    list(POP_FRONT pending file)
    file(STRINGS ${file} lines REGEX "^#include \"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(header MATCHES "^platform/")
        file(RELATIVE_PATH from ${PROJECT_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${from} is public but includes ${header}; platform/ is internal")
      endif()
      if(NOT header IN_LIST found)
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
          message(FATAL_ERROR "public header ${header} is not in the source tree")
        endif()
        list(APPEND found ${header})
        list(APPEND pending ${PROJECT_SOURCE_DIR}/${header})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One target for games: every layer, the public include folder and C++20.
add_library(quorvex INTERFACE)
add_library(Quorvex::Quorvex ALIAS quorvex)
set_target_properties(quorvex PROPERTIES EXPORT_NAME Quorvex)
target_link_libraries(quorvex INTERFACE ${QUORVEX_LAYERS})
target_include_directories(quorvex INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>)
target_compile_features(quorvex INTERFACE cxx_std_20)
foreach(layer IN LISTS QUORVEX_LAYERS)
  # Installed next to other libraries, so the file names say whose they are.
  set_target_properties(${layer} PROPERTIES OUTPUT_NAME quorvex_${layer} EXPORT_NAME ${layer})
  target_include_directories(${layer} INTERFACE $<INSTALL_INTERFACE:include/quorvex>)
endforeach()

# quorvex_add_assets() and quorvex_package_windows() for games, whether they add the engine with
# add_subdirectory or find it as an installed package (quorvex_package_web() comes with
# EngineTargets.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/QuorvexAssets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QuorvexWindowsPackage.cmake)
# quorvex_windows_app() likewise, for a game's own Windows program.
include(${CMAKE_CURRENT_LIST_DIR}/QuorvexWindowsApp.cmake)

# The public headers are checked in every configuration; installing is for the engine's own
# build (a game that adds the engine with add_subdirectory links it into the game instead).
quorvex_public_headers(QUORVEX_PUBLIC_HEADERS)
if(NOT ENGINE_INSTALL)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(FILES include/quorvex/quorvex.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvex)
foreach(header IN LISTS QUORVEX_PUBLIC_HEADERS)
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvex/${dir})
endforeach()

install(TARGETS quorvex ${QUORVEX_LAYERS} EXPORT QuorvexTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
set(QUORVEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvex)
install(EXPORT QuorvexTargets NAMESPACE Quorvex:: DESTINATION ${QUORVEX_CMAKE_DIR})
configure_package_config_file(cmake/QuorvexConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvexConfig.cmake INSTALL_DESTINATION ${QUORVEX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvexConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvexConfig.cmake
  ${PROJECT_BINARY_DIR}/QuorvexConfigVersion.cmake cmake/QuorvexAssets.cmake
  cmake/QuorvexWindowsPackage.cmake
  DESTINATION ${QUORVEX_CMAKE_DIR})
install(FILES cmake/QuorvexWindowsApp.cmake cmake/QuorvexWindowsApp.rc.in
  cmake/QuorvexWindowsApp.manifest.in DESTINATION ${QUORVEX_CMAKE_DIR})
# A game cross-built against the Windows package needs the compilers and search rules the engine
# was built with; the package carries them, so the engine's source tree is not needed.
if(MINGW)
  install(FILES cmake/mingw-w64-x86_64.cmake DESTINATION ${QUORVEX_CMAKE_DIR})
endif()
# quorvex_package_web(), which the package config gives on every system (it does nothing
# outside the web).
install(FILES cmake/QuorvexWeb.cmake DESTINATION ${QUORVEX_CMAKE_DIR})
# The web package is a prefix as tools/web/build-deps.sh makes one: the engine's libraries beside
# the static libraries it uses, their headers and pkg-config files, which a game links with
# under emcmake, and their licence texts, which a game's page zip carries; and how a web program
# is linked and packed.
if(EMSCRIPTEN)
  install(FILES cmake/QuorvexWebZip.cmake cmake/WebLibraries.cmake
    cmake/QuorvexWebLibraryFunctions.json cmake/QuorvexWebNodeDup.js
    DESTINATION ${QUORVEX_CMAKE_DIR})
  install(DIRECTORY ${QUORVEX_WEB_PREFIX}/lib/ DESTINATION lib FILES_MATCHING PATTERN "*.a"
    PATTERN "pkgconfig/*.pc" PATTERN "cmake" EXCLUDE PATTERN "libgtest*" EXCLUDE
    PATTERN "libgmock*" EXCLUDE PATTERN "gtest*" EXCLUDE PATTERN "gmock*" EXCLUDE)
  install(DIRECTORY ${QUORVEX_WEB_PREFIX}/include/ DESTINATION include PATTERN "gtest" EXCLUDE
    PATTERN "gmock" EXCLUDE PATTERN "fmt" EXCLUDE)
  install(DIRECTORY ${QUORVEX_WEB_PREFIX}/share/licenses DESTINATION share)
endif()
# A game's page for the web is made from the engine's shell and script (cmake/QuorvexWeb.cmake).
if(EMSCRIPTEN)
  install(FILES platform/web/shell.html platform/web/page.js DESTINATION ${QUORVEX_CMAKE_DIR}/web)
endif()

# pkg-config: the static libraries in link order, then what they need. The prefix is found from
# the file's own place, so that cmake --install --prefix P may pick any P.
set(QUORVEX_PC_PREFIX "\${pcfiledir}/..")
string(REPLACE "/" ";" libdir_parts ${CMAKE_INSTALL_LIBDIR})
foreach(part IN LISTS libdir_parts)
  string(APPEND QUORVEX_PC_PREFIX "/..")
endforeach()
set(QUORVEX_PC_LIBS "")
foreach(layer IN LISTS QUORVEX_LAYERS)
  string(APPEND QUORVEX_PC_LIBS " -lquorvex_${layer}")
endforeach()
if(WIN32)
  set(QUORVEX_PC_REQUIRES "")
  set(QUORVEX_PC_SYSTEM_LIBS "-lopengl32 -lwinmm -lcomdlg32 -lshell32 -lole32 -luuid -pthread")
elseif(EMSCRIPTEN)
  # WebGL comes with emcc; a page's own link options come with cmake/QuorvexWeb.cmake.
  set(QUORVEX_PC_REQUIRES "")
  set(QUORVEX_PC_SYSTEM_LIBS "-fexceptions")
else()
  set(QUORVEX_PC_REQUIRES "x11 gl ")
  set(QUORVEX_PC_SYSTEM_LIBS "-pthread")
endif()
configure_file(cmake/quorvex.pc.in ${PROJECT_BINARY_DIR}/quorvex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorvex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
