# vezavodi_add_test_program: registers the GoogleTest cases of one test
# program with ctest, the same way for every program.
#
#   vezavodi_add_test_program(target LABEL label
#                             [ENVIRONMENT VAR=value]
#                             [RESOURCE_LOCK lock]
#                             [SKIP_REGULAR_EXPRESSION regex])
#
# Each case becomes one ctest test named <Suite>.<Case> (parameterised cases
# by index, not value), labelled `label`. The cases are listed when ctest
# runs, not at build time: under a Windows build the program runs in Wine
# (the cross-compiling emulator), whose first start can take a while.
#
# Every option takes one value: gtest_discover_tests splits a list-valued
# property into separate arguments, so that a second value would silently
# become a property name of its own.
include_guard(GLOBAL)
include(GoogleTest)

function(vezavodi_add_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;ENVIRONMENT;RESOURCE_LOCK;SKIP_REGULAR_EXPRESSION" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vezavodi_add_test_program(${target}): unexpected arguments "
                        "${arg_UNPARSED_ARGUMENTS} (each option takes one value)")
  endif()
  if(NOT arg_LABEL)
    message(FATAL_ERROR "vezavodi_add_test_program(${target}): LABEL is required")
  endif()

  set(properties LABELS ${arg_LABEL})
  foreach(property ENVIRONMENT RESOURCE_LOCK SKIP_REGULAR_EXPRESSION)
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
