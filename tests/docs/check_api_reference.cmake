# The API reference: doxygen runs over the public headers with the build's
# Doxyfile into a scratch folder; any warning fails (an undocumented export,
# macro or parameter, a @param naming no parameter). Then every export of the
# DLL's .def file must be documented in the reference with its parameters and
# the results it returns (@retval).
#
#   cmake -DDOXYGEN=... -DDOXYFILE=... -DDEF=src/vezavodi.def -DWORK_DIR=... -P check_api_reference.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/Doxyfile "@INCLUDE = ${DOXYFILE}\nOUTPUT_DIRECTORY = ${WORK_DIR}\nWARN_LOGFILE = ${WORK_DIR}/warnings.log\n")
execute_process(COMMAND ${DOXYGEN} ${WORK_DIR}/Doxyfile WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(warnings "")
if(EXISTS ${WORK_DIR}/warnings.log)
  file(READ ${WORK_DIR}/warnings.log warnings)
endif()
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "doxygen exited ${rc}; warnings:\n${warnings}\n${out}\n${err}")
endif()

# The exports, from the .def file.
file(STRINGS ${DEF} def_lines)
set(exports "")
set(in_exports FALSE)
foreach(line IN LISTS def_lines)
  if(line MATCHES "^EXPORTS")
    set(in_exports TRUE)
  elseif(in_exports AND line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
    list(APPEND exports ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH exports export_count)
if(export_count EQUAL 0)
  message(FATAL_ERROR "${DEF}: no exports read")
endif()

# Each export's entry in the XML of the header.
file(READ ${WORK_DIR}/xml/vezavodi_8h.xml xml)
set(failures "")
foreach(name IN LISTS exports)
  string(FIND "${xml}" "<name>${name}</name>" at)
  if(at EQUAL -1)
    string(APPEND failures "${name}: not in the reference\n")
    continue()
  endif()
  string(SUBSTRING "${xml}" ${at} -1 entry)
  string(FIND "${entry}" "</memberdef>" end)
  string(SUBSTRING "${entry}" 0 ${end} entry)
  string(REGEX MATCHALL "<param>" declared "${entry}")
  list(LENGTH declared declared_count)
  string(REGEX MATCHALL "<parametername>" described "${entry}")
  list(LENGTH described described_count)
  string(REGEX MATCHALL "<parameterlist kind=\"retval\">" retvals "${entry}")
  if(declared_count EQUAL 0)
    string(APPEND failures "${name}: no parameters in the reference\n")
  endif()
  if(NOT retvals)
    string(APPEND failures "${name}: no @retval (the results it returns)\n")
  endif()
  # Parameters and result names are both <parametername>: at least every
  # parameter is described (doxygen warns about one too many or too few).
  if(described_count LESS declared_count)
    string(APPEND failures "${name}: ${declared_count} parameters, ${described_count} described\n")
  endif()
  if(NOT entry MATCHES "<parameterlist kind=\"param\">")
    string(APPEND failures "${name}: no @param\n")
  endif()
endforeach()

# No function in the header that the DLL does not export.
string(REGEX MATCHALL "<memberdef kind=\"function\"" functions "${xml}")
list(LENGTH functions function_count)
if(NOT function_count EQUAL export_count)
  string(APPEND failures "vezavodi.h declares ${function_count} functions, ${DEF} exports ${export_count}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${export_count} exports documented; no doxygen warning")
