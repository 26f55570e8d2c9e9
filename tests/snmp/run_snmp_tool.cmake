# Runs vezavodi-query through the SNMP bridge against the loopback snmpd:
# reads its env file (scripts/snmp-agent.sh), puts its values into ARGS and
# JSON_VALUE (@SNMP_ADDRESS@, @SNMP_PORT@), then runs and checks the tool as
# run_tool.cmake does.
#
#   cmake -DAGENT_ENV=agent.env -DRUN_TOOL=tests/tool/run_tool.cmake
#         [-DV3_USER=user]   that agent user's passphrase stored first for
#                            127.0.0.1 (`credentials set`, in a store of the test's own)
#         <run_tool.cmake's variables> -P run_snmp_tool.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${AGENT_ENV}")
  message(FATAL_ERROR "no ${AGENT_ENV}: the snmp_agent fixture did not run")
endif()
file(STRINGS "${AGENT_ENV}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Z0-9_]+)=(.*)$")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT SNMP_AGENT STREQUAL "running")
  message("snmpd skipped: ${SNMP_AGENT}")
  return()
endif()

foreach(variable ARGS JSON_VALUE)
  if(DEFINED ${variable})
    string(CONFIGURE "${${variable}}" ${variable} @ONLY)
  endif()
endforeach()

if(DEFINED V3_USER)
  string(REPLACE "," ";" users "${SNMP_V3_USERS}")
  foreach(user IN LISTS users)
    if(user MATCHES "^${V3_USER} [^ ]+ ([^ ]+) ")
      set(passphrase_file ${WORK_DIR}-config/passphrase)
      file(WRITE ${passphrase_file} "${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  set(ENV{VEZAVODI_CONFIG} ${WORK_DIR}-config)
  execute_process(COMMAND ${EMULATOR} ${TOOL} credentials set 127.0.0.1 ${V3_USER} INPUT_FILE ${passphrase_file}
                  RESULT_VARIABLE stored OUTPUT_QUIET TIMEOUT 60)
  if(NOT stored EQUAL 0)
    message(FATAL_ERROR "credentials set 127.0.0.1 ${V3_USER}: ${stored}")
  endif()
endif()

include(${RUN_TOOL})
