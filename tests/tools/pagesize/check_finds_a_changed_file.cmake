# vezavodi-pagesize --check passes on the files it wrote and fails once one
# of them is changed or missing.
#   cmake -DGENERATOR=... -DWORK_DIR=... -P check_finds_a_changed_file.cmake
cmake_minimum_required(VERSION 3.25)

function(run_generator expected_exit)
  execute_process(COMMAND ${GENERATOR} ${ARGN} ${WORK_DIR} RESULT_VARIABLE exit_code
                  ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT exit_code STREQUAL "${expected_exit}")
    message(FATAL_ERROR "vezavodi-pagesize ${ARGN}: exit ${exit_code}, expected ${expected_exit}\n${errors}")
  endif()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run_generator(0)
run_generator(0 --check)

file(APPEND ${WORK_DIR}/ipp-bridge.pge "a4=A4 by hand\n")
run_generator(1 --check)
if(NOT errors MATCHES "ipp-bridge.pge is not what vezavodi-pagesize writes")
  message(FATAL_ERROR "no word of the changed file:\n${errors}")
endif()

run_generator(0)
file(REMOVE ${WORK_DIR}/snmp-bridge.pge)
run_generator(1 --check)
