# Writes a .def whose export names carry the decoration the compiler gave the
# functions (stdcall on i686: Name@N; none on x86_64), read from the symbol
# tables of the objects that define them. Every name of DEF must be defined.
#   cmake -DNM=... -DOBJECTS="a.obj|b.obj" -DDEF=... -DDLL_NAME=... -DOUTPUT=... -P DecoratedDef.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND ${NM} --defined-only --extern-only ${objects}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on the objects of the exports")
endif()
# Lines "address T symbol": keep the symbols of code.
string(REGEX MATCHALL "[0-9a-fA-F]+ T [^\n]+" code_lines "${symbols}")
set(code_symbols "")
foreach(line IN LISTS code_lines)
  string(REGEX REPLACE "^[0-9a-fA-F]+ T " "" symbol "${line}")
  list(APPEND code_symbols "${symbol}")
endforeach()

file(STRINGS ${DEF} def_lines)
set(text "LIBRARY ${DLL_NAME}\nEXPORTS\n")
foreach(line IN LISTS def_lines)
  string(STRIP "${line}" export)
  if(export MATCHES "^(LIBRARY|EXPORTS)" OR export STREQUAL "")
    continue()
  endif()
  # i686 C symbols carry a leading underscore; stdcall adds @<argument bytes>.
  set(found "")
  foreach(symbol IN LISTS code_symbols)
    if(symbol MATCHES "^_?${export}(@[0-9]+)?$")
      list(APPEND found "${export}${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "export ${export}: expected one definition in the objects, found \"${found}\"")
  endif()
  string(APPEND text "    ${found}\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
