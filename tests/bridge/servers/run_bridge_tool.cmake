# Runs vezavodi-query through the IPP bridge against the loopback IPP servers:
# reads their env file (scripts/ipp-servers.sh), puts its values into ARGS,
# FIRST_ARGS and JSON_VALUE (@IPP_PRINTER_URI@, @CUPS_SERVER@,
# @CUPS_QUEUE_URI@, ...), then runs and checks the tool as run_tool.cmake does.
#
#   cmake -DSERVERS_ENV=servers.env -DRUN_TOOL=tests/tool/run_tool.cmake
#         <run_tool.cmake's variables> -P run_bridge_tool.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${SERVERS_ENV}")
  message(FATAL_ERROR "no ${SERVERS_ENV}: the ipp_servers fixture did not run")
endif()
file(STRINGS "${SERVERS_ENV}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Z_]+)=(.*)$")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT IPP_SERVERS STREQUAL "running")
  message("IPP servers skipped: ${IPP_SERVERS}")
  return()
endif()

foreach(variable ARGS FIRST_ARGS JSON_VALUE)
  if(DEFINED ${variable})
    string(CONFIGURE "${${variable}}" ${variable} @ONLY)
  endif()
endforeach()

include(${RUN_TOOL})
