# vezavodi_server_tool_test: registers one run of a program of this build
# against servers on loopback that a ctest fixture starts and stops.
#
#   vezavodi_server_tool_test(<test name> TOOL <target> WORK_DIR <dir>
#                             FIXTURE <fixture> ENV_FILE <file> STATE_KEY <KEY>
#                             SKIPPED <text> [LABEL <label>] [RUN <run_tool.cmake's variables>...])
#
# The fixture writes ENV_FILE with KEY=running, or KEY=<reason> when the
# servers cannot run; the test then prints "<text>: <reason>" and is skipped.
# RUN's values may name the file's values as @NAME@ (run_server_tool.cmake).
# The test is labelled with the fixture's name and LABEL.
include_guard(GLOBAL)

set(VEZAVODI_RUN_SERVER_TOOL ${CMAKE_CURRENT_LIST_DIR}/run_server_tool.cmake)

function(vezavodi_server_tool_test test)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TOOL;WORK_DIR;FIXTURE;ENV_FILE;STATE_KEY;SKIPPED;LABEL" "RUN")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vezavodi_server_tool_test(${test}): unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(labels ${arg_FIXTURE} ${arg_LABEL})
  add_test(NAME ${test}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${arg_TOOL}> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DWORK_DIR=${arg_WORK_DIR} -DSERVERS_ENV=${arg_ENV_FILE} -DSERVERS_STATE=${arg_STATE_KEY}
            "-DSERVERS_SKIPPED=${arg_SKIPPED}" ${arg_RUN} -P ${VEZAVODI_RUN_SERVER_TOOL})
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${arg_FIXTURE} LABELS "${labels}"
                       SKIP_REGULAR_EXPRESSION "${arg_SKIPPED}" TIMEOUT 120)
endfunction()
