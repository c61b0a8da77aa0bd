# The web (Emscripten): how the engine's programs are linked, for a page in the browser or for a
# run under Node.js, and quorvex_package_web(<target>), which makes a game's page and its zip.
# Included by the engine's build and by its installed package; outside Emscripten the functions
# do nothing, so that one CMakeLists.txt serves every system.

# Linked into every program that links the engine's start call (the engine layer), in a page or
# not:
# - Asyncify: the game's own loop runs as written; FlipGraphics and the delays hand control
#   back to the browser and resume where they were.
# - The memory grows as a game loads its pictures and sounds.
# - SDL's audio calls two JavaScript helpers that this emcc leaves out unless asked; their
#   names, which start with $, come from a file, since CMake's quoting for Ninja loses a $.
# - IndexedDB behind the user data folder, so that what a game saves survives a reload.
# - C++ exceptions are caught (the engine reports errors with them); Emscripten compiles catch
#   blocks out unless every file and the link ask for them.
set(QUORVEX_WEB_ENGINE_LINK_OPTIONS -fexceptions -sASYNCIFY -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/QuorvexWebLibraryFunctions.json
  -lidbfs.js)

# Given to every file of the engine and of what uses it, and to their links, for the exceptions
# above.
set(QUORVEX_WEB_COMPILE_OPTIONS -fexceptions)

# quorvex_web_node_program(<target>): a program run under Node.js (a test, a build-time
# generator) reads and writes the real file system, where its standard streams can be
# duplicated (QuorvexWebNodeDup.js says why); it compiles its WebAssembly synchronously, since
# node 20's fetch cannot load the .wasm from a file; and its exit status is main's.
set(QUORVEX_WEB_NODE_DUP ${CMAKE_CURRENT_LIST_DIR}/QuorvexWebNodeDup.js)
function(quorvex_web_node_program target)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  target_link_options(${target} PRIVATE -fexceptions -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
    -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 "SHELL:--js-library ${QUORVEX_WEB_NODE_DUP}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QUORVEX_WEB_NODE_DUP})
endfunction()

# quorvex_package_web(<target> [FOLDER <folder>]): for a web build, makes the program the page
# <folder>/index.html, with its script, WebAssembly and packed files beside it (<folder> is
# <build>/<target> unless given), and adds the target <target>_zip, which packs that folder's
# files, with index.html at the top and licenses/ holding the licence texts of the libraries
# linked in, into <target>-web.zip in the build folder. The files given to quorvex_add_assets
# for the target are packed into the page and read by their own names. Elsewhere it does
# nothing.
function(quorvex_package_web target)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quorvex_package_web: ${target} is not a target")
  endif()
  cmake_parse_arguments(W "" "FOLDER" "" ${ARGN})
  if(NOT W_FOLDER)
    set(W_FOLDER ${CMAKE_BINARY_DIR}/${target})
  endif()
  get_property(licenses GLOBAL PROPERTY QUORVEX_WEB_LICENSES)
  if(NOT licenses OR NOT IS_DIRECTORY "${licenses}")
    message(FATAL_ERROR "quorvex_package_web: the licence texts of the web libraries are not "
      "known; find the engine's web package with find_package(Quorvex) first")
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${W_FOLDER}
    OUTPUT_NAME index SUFFIX .html)
  target_link_options(${target} PRIVATE -sMINIFY_HTML=0
    --shell-file ${QUORVEX_WEB_PAGE_DIR}/shell.html --pre-js ${QUORVEX_WEB_PAGE_DIR}/page.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${QUORVEX_WEB_PAGE_DIR}/shell.html ${QUORVEX_WEB_PAGE_DIR}/page.js)
  set(zip ${CMAKE_BINARY_DIR}/${target}-web.zip)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}_zip)
  # What the packing needs to know, written once the generator knows the assets.
  set(settings ${work}/settings-$<CONFIG>.cmake)
  file(GENERATE OUTPUT ${settings} CONTENT "set(FOLDER [[${W_FOLDER}]])
set(ASSETS [[$<TARGET_PROPERTY:${target},QUORVEX_ASSETS>]])
set(LICENSES [[${licenses}]])
set(WORK [[${work}]])
set(ZIP [[${zip}]])
")
  add_custom_target(${target}_zip
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -P ${QUORVEX_WEB_PACKER}
    DEPENDS ${target}
    COMMENT "Packing ${target}'s page into ${zip}"
    VERBATIM)
endfunction()

set(QUORVEX_WEB_PACKER ${CMAKE_CURRENT_LIST_DIR}/QuorvexWebZip.cmake)
# The page around a program (its canvas and status line) and the page's side of the runtime
# (user data in IndexedDB, the exit code): platform/web/ in the source tree, web/ beside this
# file in the installed package.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/web/shell.html)
  set(QUORVEX_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR}/web)
else()
  set(QUORVEX_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR}/../platform/web)
endif()
