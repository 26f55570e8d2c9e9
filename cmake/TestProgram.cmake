# vezavodi_add_test_program: registers the GoogleTest cases of one test
# program with ctest, the same way for every program.
#
#   vezavodi_add_test_program(target LABEL label
#                             [ENVIRONMENT VAR=value]
#                             [RESOURCE_LOCK lock | LOADS_VEZAVODI]
#                             [SKIP_REGULAR_EXPRESSION regex]
#                             [FIXTURES_REQUIRED fixture] [TIMEOUT seconds])
#
# Each case becomes one ctest test named <Suite>.<Case> (parameterised cases
# by index, not value), labelled `label`. The cases are listed when ctest
# runs, not at build time: under a Windows build the program runs in Wine
# (the cross-compiling emulator), whose first start can take a while.
#
# LOADS_VEZAVODI: the program loads VEZAVODI itself, which on Windows shares
# the fixed paths (vezavodi_shares_fixed_paths below).
#
# Every option takes one value: gtest_discover_tests splits a list-valued
# property into separate arguments, so that a second value would silently
# become a property name of its own.
include_guard(GLOBAL)
include(GoogleTest)

# On Windows, c:\Corvane.ini and D:\ZEDEVUV are one per machine: under Wine,
# one per prefix for the whole run. The end-to-end tests rewrite them, and
# switch the error box on there, which any other program loading VEZAVODI
# would then show with nobody to close it. Tests whose programs load VEZAVODI
# therefore take turns with them through the lock "fixed_paths" (elsewhere
# each test program has paths of its own and runs alongside).
set(VEZAVODI_FIXED_PATHS_LOCK "")
if(WIN32)
  set(VEZAVODI_FIXED_PATHS_LOCK fixed_paths)
endif()

# vezavodi_shares_fixed_paths(test...): tests (not test programs) that run a
# program loading VEZAVODI.
function(vezavodi_shares_fixed_paths)
  if(VEZAVODI_FIXED_PATHS_LOCK)
    set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK ${VEZAVODI_FIXED_PATHS_LOCK})
  endif()
endfunction()

function(vezavodi_add_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LOADS_VEZAVODI" "LABEL;ENVIRONMENT;RESOURCE_LOCK;SKIP_REGULAR_EXPRESSION;FIXTURES_REQUIRED;TIMEOUT" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vezavodi_add_test_program(${target}): unexpected arguments "
                        "${arg_UNPARSED_ARGUMENTS} (each option takes one value)")
  endif()
  if(NOT arg_LABEL)
    message(FATAL_ERROR "vezavodi_add_test_program(${target}): LABEL is required")
  endif()

  if(arg_LOADS_VEZAVODI)
    if(DEFINED arg_RESOURCE_LOCK)
      message(FATAL_ERROR "vezavodi_add_test_program(${target}): LOADS_VEZAVODI takes the place of RESOURCE_LOCK")
    endif()
    if(VEZAVODI_FIXED_PATHS_LOCK)
      set(arg_RESOURCE_LOCK ${VEZAVODI_FIXED_PATHS_LOCK})
    endif()
  endif()

  set(properties LABELS ${arg_LABEL})
  foreach(property ENVIRONMENT RESOURCE_LOCK SKIP_REGULAR_EXPRESSION FIXTURES_REQUIRED TIMEOUT)
    if(DEFINED arg_${property})
      if(arg_${property} MATCHES ";")
        message(FATAL_ERROR "vezavodi_add_test_program(${target}): ${property} takes one value")
      endif()
      list(APPEND properties ${property} "${arg_${property}}")
    endif()
  endforeach()

  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ${properties})
endfunction()
