# quorvex_add_assets(<target> <files...>): copies a game's pictures, sounds and other files next
# to the target's executable, where the engine's working folder is when the game runs. The copy
# is made on every build of the target and only changed files are written again, so an edited
# asset reaches the executable's folder without a reconfigure. Relative names are taken from the
# calling CMakeLists.txt's folder; each file lands under its own name, without its folders.
#
# On the web they are packed into the program instead, and read there by the same names.
#
# A file may also be one the build makes (an OUTPUT of add_custom_command). It must then be made
# by a target that <target> already depends on (add_dependencies before this call): the copy
# waits for those targets, so that the file is there when it is copied.
function(quorvex_add_assets target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quorvex_add_assets: ${target} is not a target")
  endif()
  if(NOT ARGN)
    message(FATAL_ERROR "quorvex_add_assets: no files given for ${target}")
  endif()
  # One copying target per game, whatever number of calls add files to it.
  set(copier ${target}_quorvex_assets)
  get_target_property(makers ${target} MANUALLY_ADDED_DEPENDENCIES)
  if(NOT makers)
    set(makers "")
  endif()
  list(REMOVE_ITEM makers ${copier})
  set(files "")
  set(generated "")
  foreach(file IN LISTS ARGN)
    get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    # A custom command's OUTPUT is marked GENERATED in the folder of its CMakeLists.txt only.
    set(made FALSE)
    foreach(maker IN LISTS makers)
      if(TARGET ${maker})
        get_property(there SOURCE "${path}" TARGET_DIRECTORY ${maker} PROPERTY GENERATED)
        if(there)
          set(made TRUE)
        endif()
      endif()
    endforeach()
    if(made)
      list(APPEND generated "${path}")
    elseif(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
      message(FATAL_ERROR "quorvex_add_assets: ${path} is not a file, nor made by a target "
        "that ${target} depends on")
    endif()
    list(APPEND files "${path}")
  endforeach()
  # On the web the files are packed into the program (its .data file, which the page loads
  # before the program starts) from a folder of their own, at the root of its file system,
  # where the engine's working folder is.
  set(into "$<TARGET_FILE_DIR:${target}>")
  if(EMSCRIPTEN)
    set(into ${CMAKE_CURRENT_BINARY_DIR}/${target}_assets)
  endif()
  if(NOT TARGET ${copier})
    add_custom_target(${copier}
      COMMAND ${CMAKE_COMMAND} -E make_directory "${into}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
        "$<TARGET_PROPERTY:${target},QUORVEX_ASSETS>" "${into}"
      COMMENT "Copying the assets of ${target} next to it"
      COMMAND_EXPAND_LISTS VERBATIM)
    add_dependencies(${target} ${copier})
    if(EMSCRIPTEN)
      target_link_options(${target} PRIVATE "SHELL:--preload-file ${into}@/")
    endif()
  endif()
  if(EMSCRIPTEN)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
  endif()
  if(generated)
    add_dependencies(${copier} ${makers})
  endif()
  set_property(TARGET ${target} APPEND PROPERTY QUORVEX_ASSETS ${files})
endfunction()
