# Windows: the libraries the engine uses are DLLs from the folders of QUORVEX_WINDOWS_PREFIX.
# They are copied beside the programs the build makes, so that each runs where it lies, on
# Windows as under Wine, and they go into the installed package: bin/ for the DLLs, lib/ for
# the import libraries and pkg-config files a game links with, include/ for the headers that
# finding them asks for, share/licenses/ for their licence texts.
set(QUORVEX_WINDOWS_DLLS "")
foreach(prefix IN LISTS QUORVEX_WINDOWS_PREFIX)
  file(GLOB dlls ${prefix}/bin/*.dll)
  list(APPEND QUORVEX_WINDOWS_DLLS ${dlls})
endforeach()
if(NOT QUORVEX_WINDOWS_DLLS)
  message(FATAL_ERROR "No DLLs in QUORVEX_WINDOWS_PREFIX (${QUORVEX_WINDOWS_PREFIX}): "
    "tools/build-windows.sh cross-builds them")
endif()
file(COPY ${QUORVEX_WINDOWS_DLLS} DESTINATION ${CMAKE_BINARY_DIR}/bin)
file(COPY ${QUORVEX_WINDOWS_DLLS} DESTINATION ${CMAKE_BINARY_DIR}/examples)
# quorvex_package_windows takes the DLLs a game loads, and their licences, from these folders.
set_property(GLOBAL PROPERTY QUORVEX_WINDOWS_RUNTIME ${QUORVEX_WINDOWS_PREFIX})

if(ENGINE_INSTALL)
  foreach(prefix IN LISTS QUORVEX_WINDOWS_PREFIX)
    install(DIRECTORY ${prefix}/bin/ DESTINATION bin FILES_MATCHING PATTERN "*.dll")
    # The licence texts of the libraries, which a game's package ships with their DLLs.
    install(DIRECTORY ${prefix}/share/licenses DESTINATION share)
    install(DIRECTORY ${prefix}/lib/ DESTINATION lib FILES_MATCHING PATTERN "*.dll.a"
      PATTERN "pkgconfig/*.pc" PATTERN "cmake" EXCLUDE PATTERN "gtest*" EXCLUDE
      PATTERN "gmock*" EXCLUDE)
    # {fmt} is compiled into the engine's core; a game gets neither its headers nor a library.
    install(DIRECTORY ${prefix}/include/ DESTINATION include PATTERN "gtest" EXCLUDE
      PATTERN "gmock" EXCLUDE PATTERN "fmt" EXCLUDE)
  endforeach()
endif()
