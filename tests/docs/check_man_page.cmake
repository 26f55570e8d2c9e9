# The manual page of vezavodi-query was made, is a section-1 page, names every
# option the tool's --help lists, holds the added sections, names no path of
# the build folder, and formats without a warning.
#
#   cmake -DMAN_PAGE=... -DTOOL=... -DBUILD_DIR=... -DGROFF=... -P check_man_page.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS ${MAN_PAGE})
  message(FATAL_ERROR "${MAN_PAGE} was not made (cmake --build <build> --target docs)")
endif()
file(READ ${MAN_PAGE} page)
if(NOT page MATCHES "\n\\.TH VEZAVODI-QUERY \"1\"")
  message(FATAL_ERROR "${MAN_PAGE}: no section-1 title line")
endif()
foreach(section "NAME" "SYNOPSIS" "DESCRIPTION" "EXIT STATUS" "ENVIRONMENT" "FILES")
  if(NOT page MATCHES "\n\\.SH \"?${section}\"?\n")
    message(FATAL_ERROR "${MAN_PAGE}: no ${section} section")
  endif()
endforeach()

# Every long option of --help, as the page writes it (\- for -).
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${TOOL} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help exited ${rc}")
endif()
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
list(REMOVE_DUPLICATES options)
if(NOT options)
  message(FATAL_ERROR "${TOOL} --help lists no option")
endif()
foreach(option IN LISTS options)
  string(REPLACE "-" "\\\\-" escaped "${option}")
  if(NOT page MATCHES "${escaped}")
    message(FATAL_ERROR "${MAN_PAGE} does not name ${option}")
  endif()
endforeach()

# Installed pages name no path of the build.
string(REPLACE "-" "\\-" escaped_build "${BUILD_DIR}")
foreach(path IN ITEMS "${BUILD_DIR}" "${escaped_build}")
  string(FIND "${page}" "${path}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${MAN_PAGE} names the build folder ${BUILD_DIR}")
  endif()
endforeach()

if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${MAN_PAGE} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${MAN_PAGE} does not format cleanly:\n${err}")
  endif()
endif()
list(LENGTH options option_count)
message(STATUS "${MAN_PAGE}: ${option_count} options named, formats cleanly")
