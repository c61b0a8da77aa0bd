# Builds tests/package/assets against the engine installed from BUILD, then against the sources
# in SOURCE with add_subdirectory, in WORK: each time the game's files, one of them made by the
# build, must be next to its executable after the build, and a changed file must be copied again
# by the next build.
# cmake -DSOURCE=... -DBUILD=... -DWORK=... [-DGENERATOR=...] [-DCXX=...] -P check_assets.cmake
foreach(var SOURCE BUILD WORK)
  if(NOT ${var})
    message(FATAL_ERROR "check_assets: ${var} is not set")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}")
  endif()
endfunction()

function(expect_same copy original)
  if(NOT EXISTS "${copy}")
    message(FATAL_ERROR "${copy} is missing: the file was not copied next to the executable")
  endif()
  file(READ "${copy}" got)
  file(READ "${original}" wanted)
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "${copy} holds \"${got}\", not \"${wanted}\"")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# A copy of the project, so that its files can be changed.
file(COPY "${SOURCE}/tests/package/assets/" DESTINATION "${WORK}/project")
set(options "")
if(GENERATOR)
  list(APPEND options -G "${GENERATOR}")
endif()
if(CXX)
  list(APPEND options "-DCMAKE_CXX_COMPILER=${CXX}")
endif()

run("installing the engine" ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/prefix")

foreach(kind find_package add_subdirectory)
  if(kind STREQUAL "find_package")
    set(engine "-DCMAKE_PREFIX_PATH=${WORK}/prefix")
  else()
    set(engine "-DQUORVEX_SOURCE_DIR=${SOURCE}")
  endif()
  set(build "${WORK}/${kind}")
  file(WRITE "${WORK}/project/data/ship.txt" "a picture of a ship\n")
  run("configuring with ${kind}" ${CMAKE_COMMAND} -S "${WORK}/project" -B "${build}" ${options}
      ${engine})
  run("building with ${kind}" ${CMAKE_COMMAND} --build "${build}" --target game)
  expect_same("${build}/out/ship.txt" "${WORK}/project/data/ship.txt")
  expect_same("${build}/out/boom.txt" "${WORK}/project/data/boom.txt")
  expect_same("${build}/out/boom-copy.txt" "${WORK}/project/data/boom.txt")
  file(WRITE "${WORK}/project/data/ship.txt" "a picture of a faster ship\n")
  run("building again with ${kind}" ${CMAKE_COMMAND} --build "${build}" --target game)
  expect_same("${build}/out/ship.txt" "${WORK}/project/data/ship.txt")
  message(STATUS "${kind}: the files are next to the executable")
endforeach()
file(REMOVE_RECURSE "${WORK}")
