# quorvex_package_windows(<target>): for a Windows build, adds the target <target>_zip, which
# packs the game as a player gets it into <target>-windows.zip in the build folder: one folder,
# named after the program, holding the stripped program, the DLLs it loads and those they load
# (stripped too), the files given to quorvex_add_assets for it, and licenses/ with the licence
# text of every library in the folder. Elsewhere it does nothing, so that one CMakeLists.txt
# serves both systems.
#
# The DLLs and licences come from the Windows package's bin/ and share/licenses/, or, in the
# engine's own tree, from the folders of QUORVEX_WINDOWS_PREFIX; the QUORVEX_WINDOWS_RUNTIME
# global property names them. Run with -P, this file does the packing (at build time).

# The licence folder of each DLL the package may ship, in lowercase, as share/licenses/ names them.
set(QUORVEX_DLL_LICENSES
  sdl2.dll SDL2
  libflac.dll flac
  libfreetype.dll freetype
  libogg-0.dll libogg
  libopus-0.dll opus
  libpng16-16.dll libpng
  libsndfile.dll libsndfile
  libvorbis-0.dll libvorbis
  libvorbisenc-2.dll libvorbis
  libvorbisfile-3.dll libvorbis
  zlib1.dll zlib)
# Linked into every program: the GCC runtime and libstdc++ (gcc), winpthreads (mingw-w64) and
# {fmt}, which the engine's core compiles in where the standard library has no std::format.
set(QUORVEX_STATIC_LICENSES gcc mingw-w64)
set(QUORVEX_OPTIONAL_LICENSES fmt)
# Assets whose licence the package carries, as regular expressions on the file name.
set(QUORVEX_ASSET_LICENSES "^DejaVu.*\\.ttf$" dejavu)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  function(quorvex_package_windows target)
    if(NOT WIN32)
      return()
    endif()
    if(NOT TARGET ${target})
      message(FATAL_ERROR "quorvex_package_windows: ${target} is not a target")
    endif()
    get_property(runtime GLOBAL PROPERTY QUORVEX_WINDOWS_RUNTIME)
    if(NOT runtime)
      message(FATAL_ERROR "quorvex_package_windows: the folders of the Windows libraries are "
        "not known; find the engine's Windows package with find_package(Quorvex) first")
    endif()
    foreach(tool CMAKE_STRIP CMAKE_OBJDUMP)
      if(NOT ${tool} OR NOT EXISTS "${${tool}}")
        message(FATAL_ERROR "quorvex_package_windows: no ${tool} was found beside the compiler")
      endif()
    endforeach()
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}_zip)
    set(zip ${CMAKE_BINARY_DIR}/${target}-windows.zip)
    # What the packing needs to know, written once the generator knows the program's path.
    set(settings ${work}/settings-$<CONFIG>.cmake)
    file(GENERATE OUTPUT ${settings} CONTENT "set(PROGRAM [[$<TARGET_FILE:${target}>]])
set(NAME [[$<TARGET_FILE_BASE_NAME:${target}>]])
set(ASSETS [[$<TARGET_PROPERTY:${target},QUORVEX_ASSETS>]])
set(RUNTIME [[${runtime}]])
set(STRIP [[${CMAKE_STRIP}]])
set(OBJDUMP [[${CMAKE_OBJDUMP}]])
set(WORK [[${work}]])
set(ZIP [[${zip}]])
")
    add_custom_target(${target}_zip
      COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      BYPRODUCTS ${zip}
      COMMENT "Packing ${target} for Windows as ${zip}"
      VERBATIM)
    add_dependencies(${target}_zip ${target})
  endfunction()
  return()
endif()

# The packing, at build time.
cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})

function(fail)
  message(FATAL_ERROR "Packing ${NAME} for Windows: " ${ARGN})
endfunction()

# Every DLL of the Windows libraries, by its name in lowercase: Windows finds DLLs whatever the
# case of the name a program asks for.
set(known "")
foreach(prefix IN LISTS RUNTIME)
  file(GLOB dlls ${prefix}/bin/*.dll)
  foreach(dll IN LISTS dlls)
    get_filename_component(name ${dll} NAME)
    string(TOLOWER ${name} key)
    if(NOT DEFINED dll_${key})
      set(dll_${key} ${dll})
      list(APPEND known ${key})
    endif()
  endforeach()
endforeach()

# The DLLs the program loads, and those they load; the others it names are Windows' own.
set(pending ${PROGRAM})
set(shipped "")
while(pending)
  list(POP_FRONT pending file)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    fail("${OBJDUMP} cannot read ${file}: ${error}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(key MATCHES "^lib(gcc_s_seh-1|stdc\\+\\+-6|winpthread-1)\\.dll$")
      fail("${file} loads ${name}; build it with the engine's toolchain file, which links the "
        "C++ runtime and the threads library into the program")
    endif()
    if(key IN_LIST known AND NOT key IN_LIST shipped)
      list(APPEND shipped ${key})
      list(APPEND pending ${dll_${key}})
    endif()
  endforeach()
endwhile()

set(stage ${WORK}/${NAME})
file(REMOVE_RECURSE ${WORK}/${NAME} ${ZIP})
file(MAKE_DIRECTORY ${stage}/licenses)
file(COPY ${PROGRAM} DESTINATION ${stage})
get_filename_component(program_name ${PROGRAM} NAME)
set(binaries ${stage}/${program_name})
set(licenses ${QUORVEX_STATIC_LICENSES})
foreach(key IN LISTS shipped)
  file(COPY ${dll_${key}} DESTINATION ${stage})
  get_filename_component(name ${dll_${key}} NAME)
  list(APPEND binaries ${stage}/${name})
  list(FIND QUORVEX_DLL_LICENSES ${key} at)
  if(at EQUAL -1)
    fail("no licence is known for ${name}; add it to QUORVEX_DLL_LICENSES in "
      "QuorvexWindowsPackage.cmake")
  endif()
  math(EXPR at "${at} + 1")
  list(GET QUORVEX_DLL_LICENSES ${at} license)
  list(APPEND licenses ${license})
endforeach()
# A player needs no debugging information: it is most of the size of each file.
execute_process(COMMAND ${STRIP} --strip-unneeded ${binaries} RESULT_VARIABLE result
  ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  fail("${STRIP} failed: ${error}")
endif()

foreach(asset IN LISTS ASSETS)
  if(NOT EXISTS ${asset})
    fail("the asset ${asset} is missing")
  endif()
  file(COPY ${asset} DESTINATION ${stage})
  get_filename_component(name ${asset} NAME)
  set(rules ${QUORVEX_ASSET_LICENSES})
  while(rules)
    list(POP_FRONT rules pattern license)
    if(name MATCHES "${pattern}")
      list(APPEND licenses ${license})
    endif()
  endwhile()
endforeach()

# Each licence folder once, from the first prefix that has it.
list(REMOVE_DUPLICATES licenses)
foreach(license IN LISTS licenses QUORVEX_OPTIONAL_LICENSES)
  set(found "")
  foreach(prefix IN LISTS RUNTIME)
    if(NOT found AND IS_DIRECTORY ${prefix}/share/licenses/${license})
      set(found ${prefix}/share/licenses/${license})
    endif()
  endforeach()
  if(found)
    file(COPY ${found} DESTINATION ${stage}/licenses)
  elseif(NOT license IN_LIST QUORVEX_OPTIONAL_LICENSES)
    fail("no share/licenses/${license} in ${RUNTIME}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${NAME}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  fail("cannot write ${ZIP}")
endif()
