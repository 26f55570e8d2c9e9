# Runs vezavodi-query through the SNMP bridge against the loopback snmpd:
# reads its env file (scripts/snmp-agent.sh), puts its values into ARGS and
# JSON_VALUE (@SNMP_ADDRESS@, @SNMP_PORT@), then runs and checks the tool as
# run_tool.cmake does.
#
#   cmake -DAGENT_ENV=agent.env -DRUN_TOOL=tests/tool/run_tool.cmake
#         <run_tool.cmake's variables> -P run_snmp_tool.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${AGENT_ENV}")
  message(FATAL_ERROR "no ${AGENT_ENV}: the snmp_agent fixture did not run")
endif()
file(STRINGS "${AGENT_ENV}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Z_]+)=(.*)$")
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

include(${RUN_TOOL})
