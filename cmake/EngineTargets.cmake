# Warnings are errors for development (ENGINE_WERROR, which CI and the scripts in tools/ turn
# on), never for a user's build with another compiler or flags. They apply to our own code only;
# third-party headers come in as system includes.
option(ENGINE_WERROR "Treat compiler warnings in the engine's own code as errors" OFF)
set(ENGINE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
# GCC 12 warns of overlapping copies inside std::string's operator+ and insert once they are
# inlined at -O3 (Release), for plain concatenations in our code and in GoogleTest's assertion
# macros; a known false alarm of that version, fixed in later ones.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ENGINE_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(ENGINE_WERROR)
  list(APPEND ENGINE_WARNINGS -Werror)
endif()

function(engine_warnings target)
  target_compile_options(${target} PRIVATE ${ENGINE_WARNINGS})
endfunction()

# Test code is compiled without optimisation whatever the configuration: optimising GoogleTest's
# assertion macros doubles the build time of every test file, and the tests gain nothing from it.
# The engine code they test keeps the configuration's optimisation.
function(engine_test_code target)
  engine_warnings(${target})
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# What differs between operating systems sits in one subfolder per system inside a layer's
# folder (linux/, windows/, web/); the build takes the target system's and no other. The web is
# POSIX under Emscripten, so its folder holds only what differs there: a file in web/ replaces
# the one of the same name in linux/, and linux/'s others are taken as they are.
set(ENGINE_SYSTEM_BASE "")
if(WIN32)
  set(ENGINE_SYSTEM windows)
elseif(EMSCRIPTEN)
  set(ENGINE_SYSTEM web)
  set(ENGINE_SYSTEM_BASE linux)
else()
  set(ENGINE_SYSTEM linux)
endif()

# How programs are linked for the web; its functions do nothing elsewhere.
include(${CMAKE_CURRENT_LIST_DIR}/QuorvexWeb.cmake)

# engine_system_sources(out folder): the .cpp files of <folder>'s subfolder for the target system.
function(engine_system_sources out folder)
  file(GLOB own CONFIGURE_DEPENDS ${folder}/${ENGINE_SYSTEM}/*.cpp)
  if(ENGINE_SYSTEM_BASE)
    file(GLOB base CONFIGURE_DEPENDS ${folder}/${ENGINE_SYSTEM_BASE}/*.cpp)
    foreach(file IN LISTS own)
      get_filename_component(name ${file} NAME)
      list(REMOVE_ITEM base ${folder}/${ENGINE_SYSTEM_BASE}/${name})
    endforeach()
    list(APPEND own ${base})
  endif()
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# engine_layer(name [lower layers...] [PARTS folders...]): every .cpp in the folder, in its
# subfolder for the target system and in each subfolder named after PARTS, one static library.
# A part is a piece of the layer kept in a folder of its own (audio/mixer/), built into the
# layer's library all the same.
function(engine_layer name)
  cmake_parse_arguments(L "" "" "PARTS" ${ARGN})
  set(globs ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  foreach(part IN LISTS L_PARTS)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${name}/${part}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  engine_system_sources(system_sources ${PROJECT_SOURCE_DIR}/${name})
  list(APPEND sources ${system_sources})
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>)
  engine_warnings(${name})
  if(L_UNPARSED_ARGUMENTS)
    target_link_libraries(${name} PUBLIC ${L_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# engine_test(name SOURCES... LIBS...): one GoogleTest binary registered with CTest.
# Tests labelled "display" need an X server; the test script runs CTest under Xvfb. They take
# the keyboard focus and move the pointer of that one server, so they run one at a time.
# On Windows, the binaries in ENGINE_TESTS_LEFT_OUT_ON_WINDOWS are not built and the sources in
# ENGINE_TEST_SOURCES_LEFT_OUT_ON_WINDOWS are left out of theirs (tests/CMakeLists.txt says why);
# on the web, likewise those of ENGINE_TESTS_LEFT_OUT_ON_WEB and ENGINE_TEST_SOURCES_LEFT_OUT_ON_WEB.
function(engine_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  if(WIN32)
    if(name IN_LIST ENGINE_TESTS_LEFT_OUT_ON_WINDOWS)
      return()
    endif()
    list(REMOVE_ITEM T_SOURCES ${ENGINE_TEST_SOURCES_LEFT_OUT_ON_WINDOWS})
  elseif(EMSCRIPTEN)
    if(name IN_LIST ENGINE_TESTS_LEFT_OUT_ON_WEB)
      return()
    endif()
    list(REMOVE_ITEM T_SOURCES ${ENGINE_TEST_SOURCES_LEFT_OUT_ON_WEB})
  endif()
  if("display" IN_LIST T_LABELS AND NOT "RESOURCE_LOCK" IN_LIST T_PROPERTIES)
    list(APPEND T_PROPERTIES RESOURCE_LOCK xinput)
  endif()
  add_executable(${name} ${T_SOURCES})
  engine_test_code(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(discovery)
  if(EMSCRIPTEN)
    # Run under Node.js, the emulator CMake knows, on the real file system.
    quorvex_web_node_program(${name})
  elseif(CMAKE_CROSSCOMPILING_EMULATOR)
    # Listing the tests under Wine: a first start of a Wine prefix takes many seconds, and the
    # list comes with Windows line ends, which the discovery would keep in the suites' names.
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR
      "${PROJECT_SOURCE_DIR}/tests/support/windows/run-test.sh;${CMAKE_CROSSCOMPILING_EMULATOR}")
    set(discovery DISCOVERY_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST ${discovery}
    PROPERTIES LABELS "${T_LABELS}" ${T_PROPERTIES}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
