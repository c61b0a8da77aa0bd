# quorvex_windows_app(<target> [NAME <text>] [ICON <png>] [VERSION <x.y.z>]
#                     [DESCRIPTION <text>] [COMPANY <text>])
# Makes a game's executable a Windows program of its own:
#   - a GUI program: no console window opens beside it (its output still reaches a console it
#     was started from, or a file or pipe it was redirected to);
#   - ICON, a picture (PNG; 256 by 256 pixels or more looks best), as its icon in Explorer, on
#     the task bar and on its window, in the sizes 16 to 256 pixels, converted at build time
#     with ImageMagick's convert;
#   - a version resource, which Explorer's Properties and Task Manager show: NAME (the product
#     name; default: the target's name), DESCRIPTION (default: NAME), COMPANY (default: none)
#     and VERSION (default: the project's version, else 0);
#   - a manifest: per-monitor DPI awareness, the common controls of version 6, and the Windows
#     versions from Vista to 11 named as supported.
# On other systems it does nothing. Relative names are taken from the calling CMakeLists.txt's
# folder; ICON may be a file another rule of that folder makes.
function(quorvex_windows_app target)
  cmake_parse_arguments(PARSE_ARGV 1 APP "" "NAME;ICON;VERSION;DESCRIPTION;COMPANY" "")
  if(APP_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quorvex_windows_app: unknown arguments ${APP_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "quorvex_windows_app: ${target} is not a target")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "quorvex_windows_app: ${target} is not an executable")
  endif()
  if(NOT DEFINED APP_VERSION)
    set(APP_VERSION "${PROJECT_VERSION}")
  endif()
  # A project() without VERSION leaves no version to take: the resource then says 0.0.0.0.
  if(APP_VERSION STREQUAL "")
    set(APP_VERSION 0)
  endif()
  if(NOT APP_VERSION MATCHES "^([0-9]+)(\\.([0-9]+))?(\\.([0-9]+))?(\\.([0-9]+))?$")
    message(FATAL_ERROR
      "quorvex_windows_app: VERSION \"${APP_VERSION}\" is not one to four numbers such as 1.2.3")
  endif()
  # Windows keeps four numbers of 16 bits each.
  set(numbers "")
  foreach(group 1 3 5 7)
    set(number "${CMAKE_MATCH_${group}}")
    if(number STREQUAL "")
      set(number 0)
    elseif(number GREATER 65535)
      message(FATAL_ERROR "quorvex_windows_app: VERSION ${APP_VERSION} has a number above 65535")
    endif()
    list(APPEND numbers ${number})
  endforeach()
  if(NOT WIN32)
    return()
  endif()

  if(NOT DEFINED APP_NAME)
    set(APP_NAME "${target}")
  endif()
  if(NOT DEFINED APP_DESCRIPTION)
    set(APP_DESCRIPTION "${APP_NAME}")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}.windows-app")
  set(templates "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)

  # The texts go into the resource script's strings, where a quote is written twice and a
  # backslash starts an escape; the script then gets the file's name through a generator
  # expression, where "$<1:$><" stands for "$<".
  foreach(field NAME DESCRIPTION COMPANY)
    string(REPLACE "\\" "\\\\" text "${APP_${field}}")
    string(REPLACE "\"" "\"\"" text "${text}")
    string(REPLACE "$<" "$<1:$><" text "${text}")
    set(QUORVEX_APP_${field} "${text}")
  endforeach()
  string(REPLACE ";" "," QUORVEX_APP_VERSION_NUMBERS "${numbers}")
  string(REPLACE ";" "." QUORVEX_APP_VERSION_DOTTED "${numbers}")
  set(QUORVEX_APP_VERSION "${APP_VERSION}")
  # A manifest's assembly name allows letters, digits, dots, hyphens and underscores only.
  string(REGEX REPLACE "[^A-Za-z0-9._-]" "_" QUORVEX_APP_ASSEMBLY "${target}")
  set(QUORVEX_APP_TARGET "${target}")
  set(QUORVEX_APP_MANIFEST "${dir}/app.manifest")
  configure_file("${templates}/QuorvexWindowsApp.manifest.in" "${QUORVEX_APP_MANIFEST}" @ONLY)

  set(depends "${QUORVEX_APP_MANIFEST}")
  set(QUORVEX_APP_ICON_LINE "")
  if(DEFINED APP_ICON)
    get_filename_component(picture "${APP_ICON}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_source_file_property(made "${picture}" GENERATED)
    if(NOT made AND (NOT EXISTS "${picture}" OR IS_DIRECTORY "${picture}"))
      message(FATAL_ERROR "quorvex_windows_app: ICON ${picture} is not a file")
    endif()
    find_program(QUORVEX_IMAGEMAGICK_CONVERT convert)
    if(NOT QUORVEX_IMAGEMAGICK_CONVERT)
      message(FATAL_ERROR "quorvex_windows_app: ICON needs ImageMagick's convert, which was not "
        "found: install imagemagick")
    endif()
    set(icon "${dir}/app.ico")
    add_custom_command(OUTPUT "${icon}"
      COMMAND "${QUORVEX_IMAGEMAGICK_CONVERT}" "${picture}" -background none
        -define icon:auto-resize=256,128,64,48,32,16 "${icon}"
      DEPENDS "${picture}"
      COMMENT "Making the icon of ${target}"
      VERBATIM)
    list(APPEND depends "${icon}")
    # Explorer shows a program's first icon.
    set(QUORVEX_APP_ICON_LINE "1 ICON \"${icon}\"")
  endif()

  set(script "${dir}/app.rc")
  configure_file("${templates}/QuorvexWindowsApp.rc.in" "${dir}/app.rc.in" @ONLY)
  file(GENERATE OUTPUT "${script}" INPUT "${dir}/app.rc.in")

  set(windres "${CMAKE_RC_COMPILER}")
  if(NOT windres)
    find_program(QUORVEX_WINDRES NAMES x86_64-w64-mingw32-windres windres)
    set(windres "${QUORVEX_WINDRES}")
  endif()
  if(NOT windres)
    message(FATAL_ERROR "quorvex_windows_app: no resource compiler (windres) was found")
  endif()
  set(object "${dir}/app-resources.o")
  # The texts are UTF-8.
  add_custom_command(OUTPUT "${object}"
    COMMAND "${windres}" --codepage=65001 -O coff -i "${script}" -o "${object}"
    DEPENDS "${script}" ${depends}
    COMMENT "Making the Windows resources of ${target}"
    VERBATIM)
  # A target of its own, so that the call may come from another folder than the target's.
  add_custom_target(${target}_windows_app DEPENDS "${object}")
  add_dependencies(${target} ${target}_windows_app)
  set_source_files_properties("${object}" TARGET_DIRECTORY ${target}
    PROPERTIES EXTERNAL_OBJECT ON GENERATED ON)
  target_sources(${target} PRIVATE "${object}")
endfunction()
