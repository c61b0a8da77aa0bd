# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (GCC, posix thread model: the
# default win32 model has no std::thread or std::mutex).
#
# Libraries are looked for in the mingw sysroot and in the folders of QUORVEX_WINDOWS_PREFIX
# (a list; tools/build-windows.sh points it at the cross-built dependencies). The Windows
# package of the engine carries this file as lib/cmake/Quorvex/mingw-w64-x86_64.cmake: a game
# built with it and CMAKE_PREFIX_PATH set to the package needs nothing more, the package's own
# config file adds its prefix to the search.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORVEX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVEX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVEX_MINGW_TRIPLET}-windres)

set(QUORVEX_WINDOWS_PREFIX "$ENV{QUORVEX_WINDOWS_PREFIX}" CACHE STRING
  "Folders holding cross-built libraries for Windows")
# The compiler checks read this file again in the same process; without the prefix they would
# set pkg-config's search path below without it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVEX_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEX_MINGW_TRIPLET} ${QUORVEX_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config reads only the Windows libraries' files, never the build machine's.
set(pc_dirs /usr/${QUORVEX_MINGW_TRIPLET}/lib/pkgconfig)
foreach(prefix IN LISTS QUORVEX_WINDOWS_PREFIX)
  list(PREPEND pc_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pc_dirs "${pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
unset(pc_dirs)

# Programs run on a Windows machine as they are: the C and C++ runtimes and the threads library
# linked in, not expected as DLLs beside them. -static makes the compiler's own libraries, the
# threads library among them, resolve to their static archives, which bring only the parts the
# program uses: never the threads library's version resource, which would be the program's.
# The other libraries are given by full path (their import libraries) or are the system's
# import libraries, which are archives already.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Build-time generators and test discovery run under Wine.
find_program(QUORVEX_WINE NAMES wine wine64)
if(QUORVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEX_WINE})
endif()
