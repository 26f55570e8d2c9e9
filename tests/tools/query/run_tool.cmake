# Runs vezavodi-query once (or twice) the way a user would and checks what it
# printed and its exit code.
#
#   cmake -DTOOL=... [-DEMULATOR=wine] -DWORK_DIR=... -DARGS="a;b"
#         [-DFIRST_ARGS="a;b"]            run first, must succeed (same state folder)
#         [-DFIRST_INPUT_FILE=file]       the first run's standard input
#         [-DEXPECT_FIRST_STDERR=regex]   the first run's stderr
#         [-DFAIL=ENTRY=CODE]             CORVANE_SIM_FAIL for the simulator
#         [-DMODELS=file]                 CORVANE_SIM_MODELS: the simulator's models instead
#                                         of the bundled samples
#         [-DEXPECT_EXIT=n]               default 0
#         [-DEXPECT_JSON=file]            stdout equals this JSON document
#         [-DEXPECT_JSON_SUBSET=file]     stdout has every member of this JSON document
#                                         with its value (arrays: same length, each
#                                         element checked the same way)
#         [-DJSON_PATH="a;0;b" -DJSON_VALUE=v]  one member of stdout's JSON
#         [-DEXPECT_STDOUT=regex] [-DEXPECT_STDERR=regex]
#         [-DEXPECT_STDERR_ONCE=text]     stderr holds this text exactly once
#         [-DSAMPLE_AS=NAME]              the bundled sample printer copied into the
#                                         work folder as NAME.PPD with NAME.RPC and
#                                         models/ beside it, asked with --ppd (no
#                                         NAME.pge lies beside VEZAVODI)
#         [-DREFUSE_OUTPUT=regex]         neither stdout nor stderr (of either run) matches
#         [-DEXPECT_STATE_FILE=name]      a file the run saved in the state folder
#         -P run_tool.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED EXPECT_EXIT)
  set(EXPECT_EXIT 0)
endif()

# A fresh state folder (the simulator's, the IPP bridge's certificate pins),
# config folder (credentials) and an empty fallback root for every test.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/state ${WORK_DIR}/root)
set(state_dir ${WORK_DIR}/state)
set(config_dir ${WORK_DIR}/config)
set(root_dir ${WORK_DIR}/root)
if(EMULATOR)
  # Windows programs under Wine reach the Unix file system through drive Z:.
  set(state_dir "Z:${state_dir}")
  set(config_dir "Z:${config_dir}")
  set(root_dir "Z:${root_dir}")
endif()

set(environment ${CMAKE_COMMAND} -E env --unset=CORVANE_SIM_MODELS
    CORVANE_SIM_STATE=${state_dir} IPPBRIDGE_STATE=${state_dir} VEZAVODI_CONFIG=${config_dir}
    VEZAVODI_ROOT=${root_dir} "CORVANE_SIM_FAIL=${FAIL}")
if(DEFINED MODELS)
  if(EMULATOR)
    set(MODELS "Z:${MODELS}")
  endif()
  list(APPEND environment CORVANE_SIM_MODELS=${MODELS})
endif()

if(DEFINED SAMPLE_AS)
  get_filename_component(samples ${TOOL} DIRECTORY)
  set(samples ${samples}/samples)
  set(copy ${WORK_DIR}/sample-as)
  file(MAKE_DIRECTORY ${copy})
  file(COPY ${samples}/models DESTINATION ${copy})
  file(COPY_FILE ${samples}/production.PPD ${copy}/${SAMPLE_AS}.PPD)
  file(COPY_FILE ${samples}/production.RPC ${copy}/${SAMPLE_AS}.RPC)
  set(ppd ${copy}/${SAMPLE_AS}.PPD)
  if(EMULATOR)
    set(ppd "Z:${ppd}")
  endif()
  list(PREPEND ARGS --ppd ${ppd})
endif()

# Compares the values at `path` (a list of members and indices) of the JSON
# documents `expected` and `actual`: objects by the expected members only,
# arrays element by element. Differences go to the global property
# json_differences.
function(json_contains expected actual path)
  string(JSON expected_type TYPE "${expected}" ${path})
  string(JSON actual_type ERROR_VARIABLE missing TYPE "${actual}" ${path})
  string(REPLACE ";" "." where "${path}")
  if(missing)
    set_property(GLOBAL APPEND PROPERTY json_differences "${where}: missing")
  elseif(NOT expected_type STREQUAL actual_type)
    set_property(GLOBAL APPEND PROPERTY json_differences "${where}: ${actual_type}, expected ${expected_type}")
  elseif(expected_type STREQUAL "OBJECT")
    string(JSON count LENGTH "${expected}" ${path})
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(index RANGE ${last})
        string(JSON member MEMBER "${expected}" ${path} ${index})
        json_contains("${expected}" "${actual}" "${path};${member}")
      endforeach()
    endif()
  elseif(expected_type STREQUAL "ARRAY")
    string(JSON count LENGTH "${expected}" ${path})
    string(JSON actual_count LENGTH "${actual}" ${path})
    if(NOT count EQUAL actual_count)
      set_property(GLOBAL APPEND PROPERTY json_differences "${where}: ${actual_count} elements, expected ${count}")
    elseif(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(index RANGE ${last})
        json_contains("${expected}" "${actual}" "${path};${index}")
      endforeach()
    endif()
  else()
    string(JSON expected_value GET "${expected}" ${path})
    string(JSON actual_value GET "${actual}" ${path})
    if(NOT expected_value STREQUAL actual_value)
      set_property(GLOBAL APPEND PROPERTY json_differences "${where}: \"${actual_value}\", expected \"${expected_value}\"")
    endif()
  endif()
endfunction()

# Runs the tool with `arguments`; ARGN: execute_process options (INPUT_FILE).
function(run_tool arguments out_var err_var exit_var)
  execute_process(COMMAND ${environment} ${EMULATOR} ${TOOL} ${arguments} ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE exit_code TIMEOUT 60)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${exit_var} "${exit_code}" PARENT_SCOPE)
endfunction()

if(DEFINED FIRST_ARGS)
  set(first_input)
  if(DEFINED FIRST_INPUT_FILE)
    set(first_input INPUT_FILE ${FIRST_INPUT_FILE})
  endif()
  run_tool("${FIRST_ARGS}" out err exit_code ${first_input})
  set(first_output "${out}${err}")
  if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "first run (${FIRST_ARGS}) exited ${exit_code}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  if(DEFINED EXPECT_FIRST_STDERR AND NOT err MATCHES "${EXPECT_FIRST_STDERR}")
    message(FATAL_ERROR "first run's stderr does not match \"${EXPECT_FIRST_STDERR}\"\nstderr:\n${err}")
  endif()
endif()

run_tool("${ARGS}" out err exit_code)
set(shown "vezavodi-query ${ARGS}\nexit: ${exit_code}\nstdout:\n${out}\nstderr:\n${err}")

if(NOT exit_code EQUAL EXPECT_EXIT)
  message(FATAL_ERROR "expected exit ${EXPECT_EXIT}\n${shown}")
endif()
if(DEFINED EXPECT_JSON)
  file(READ ${EXPECT_JSON} expected)
  string(JSON equal ERROR_VARIABLE json_error EQUAL "${expected}" "${out}")
  if(json_error OR NOT equal)
    message(FATAL_ERROR "output differs from ${EXPECT_JSON} ${json_error}\n${shown}")
  endif()
endif()
if(DEFINED EXPECT_JSON_SUBSET)
  file(READ ${EXPECT_JSON_SUBSET} expected)
  string(JSON type ERROR_VARIABLE json_error TYPE "${out}")
  if(json_error)
    message(FATAL_ERROR "output is not JSON: ${json_error}\n${shown}")
  endif()
  json_contains("${expected}" "${out}" "")
  get_property(differences GLOBAL PROPERTY json_differences)
  if(differences)
    list(JOIN differences "\n  " differences)
    message(FATAL_ERROR "output differs from ${EXPECT_JSON_SUBSET}:\n  ${differences}\n${shown}")
  endif()
endif()
if(DEFINED JSON_PATH)
  string(JSON value ERROR_VARIABLE json_error GET "${out}" ${JSON_PATH})
  if(json_error OR NOT value STREQUAL JSON_VALUE)
    message(FATAL_ERROR "${JSON_PATH} is \"${value}\", expected \"${JSON_VALUE}\" ${json_error}\n${shown}")
  endif()
endif()
if(DEFINED EXPECT_STDOUT AND NOT out MATCHES "${EXPECT_STDOUT}")
  message(FATAL_ERROR "stdout does not match \"${EXPECT_STDOUT}\"\n${shown}")
endif()
if(DEFINED EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "stderr does not match \"${EXPECT_STDERR}\"\n${shown}")
endif()
if(DEFINED EXPECT_STDERR_ONCE)
  string(FIND "${err}" "${EXPECT_STDERR_ONCE}" first)
  string(FIND "${err}" "${EXPECT_STDERR_ONCE}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "stderr does not hold \"${EXPECT_STDERR_ONCE}\" exactly once\n${shown}")
  endif()
endif()
if(DEFINED REFUSE_OUTPUT AND "${first_output}${out}${err}" MATCHES "${REFUSE_OUTPUT}")
  message(FATAL_ERROR "the output shows \"${REFUSE_OUTPUT}\"\n${shown}")
endif()
if(DEFINED EXPECT_STATE_FILE AND NOT EXISTS ${WORK_DIR}/state/${EXPECT_STATE_FILE})
  message(FATAL_ERROR "no ${EXPECT_STATE_FILE} in the state folder\n${shown}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
