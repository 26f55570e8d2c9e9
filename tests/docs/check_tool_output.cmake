# Runs every command shown in a block marked <!-- checked: output PROGRAM -->
# of the README and docs/ and compares what it prints with the block. The
# block is "$ PROGRAM ARGS" and the program's exact standard output. The
# program runs from the build folder against the bundled sample printer, with
# a fresh state folder and no model override, as a first-time user sees it.
#
#   cmake -DSOURCE_DIR=... -DPROGRAM=vezavodi-query -DEXECUTABLE=... -DWORK_DIR=... -P check_tool_output.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/doc_blocks.cmake)

set(failures "")
set(runs 0)
doc_pages(${SOURCE_DIR} pages)
foreach(page IN LISTS pages)
  file(RELATIVE_PATH page_name ${SOURCE_DIR} ${page})
  file(READ ${page} text)
  doc_checked_blocks("${text}" block)
  if(block_COUNT EQUAL 0)
    continue()
  endif()
  math(EXPR last "${block_COUNT} - 1")
  foreach(i RANGE ${last})
    if(NOT block_${i}_KIND STREQUAL "output" OR NOT block_${i}_ARGUMENT STREQUAL PROGRAM)
      continue()
    endif()
    set(body "${block_${i}_BODY}")
    string(FIND "${body}" "\n" line_end)
    string(SUBSTRING "${body}" 0 ${line_end} command_line)
    math(EXPR from "${line_end} + 1")
    string(SUBSTRING "${body}" ${from} -1 expected)
    if(NOT command_line MATCHES "^\\$ ${PROGRAM}( (.*))?$")
      string(APPEND failures "${page_name}: the block does not start with \"$ ${PROGRAM}\"\n")
      continue()
    endif()
    separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_2}")

    set(work ${WORK_DIR}/${runs})
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work}/state ${work}/root)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env --unset=CORVANE_SIM_MODELS --unset=CORVANE_SIM_FAIL
              CORVANE_SIM_STATE=${work}/state VEZAVODI_ROOT=${work}/root
              ${EXECUTABLE} ${arguments}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    math(EXPR runs "${runs} + 1")
    if(NOT rc EQUAL 0)
      string(APPEND failures "${page_name}: \"${command_line}\" exited ${rc}\n${err}\n")
    elseif(NOT out STREQUAL expected)
      file(WRITE ${work}/expected.txt "${expected}")
      file(WRITE ${work}/actual.txt "${out}")
      string(APPEND failures "${page_name}: \"${command_line}\" prints something else than the page shows "
                             "(diff ${work}/expected.txt ${work}/actual.txt):\n${out}\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
if(runs EQUAL 0)
  message(FATAL_ERROR "no block shows the output of ${PROGRAM}")
endif()
message(STATUS "${runs} command(s) of ${PROGRAM} compared")
