# Runs a program of this build against servers on loopback that a test
# fixture started: reads the fixture's env file (KEY=value lines), skips when
# the servers are not running, puts the file's values into ARGS, FIRST_ARGS
# and JSON_VALUE (@KEY@), then runs and checks the program as run_tool.cmake
# does.
#
#   cmake -DSERVERS_ENV=file       the fixture's env file
#         -DSERVERS_STATE=KEY      its line KEY=running when the servers run,
#                                  KEY=<reason> when they were skipped
#         -DSERVERS_SKIPPED=text   printed before the reason (the tests' skip pattern)
#         <run_tool.cmake's variables> -P run_server_tool.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${SERVERS_ENV}")
  message(FATAL_ERROR "no ${SERVERS_ENV}: the servers' fixture did not run")
endif()
file(STRINGS "${SERVERS_ENV}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Z_]+)=(.*)$")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT "${${SERVERS_STATE}}" STREQUAL "running")
  message("${SERVERS_SKIPPED}: ${${SERVERS_STATE}}")
  return()
endif()

foreach(variable ARGS FIRST_ARGS JSON_VALUE)
  if(DEFINED ${variable})
    string(CONFIGURE "${${variable}}" ${variable} @ONLY)
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
