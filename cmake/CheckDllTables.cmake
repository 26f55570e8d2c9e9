# Checks a built DLL: it exports exactly the names of its .def file, without
# stdcall decoration, and imports only system DLLs (EXTRA_IMPORTS: further
# system DLLs this one may import, e.g. WS2_32 for the sockets library).
#   cmake -DOBJDUMP=... -DDLL=... -DDEF=... [-DEXTRA_IMPORTS=WS2_32] -P CheckDllTables.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

# Export names: the lines "[ n] Name" after the name pointer table heading.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n[^\n]*(\n[^\n]+)*" exports_part "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z_@0-9]+" export_lines "${exports_part}")
set(exported "")
foreach(line IN LISTS export_lines)
  string(REGEX REPLACE "\\[ *[0-9]+\\] " "" name "${line}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)

file(STRINGS ${DEF} def_lines)
set(expected "")
foreach(line IN LISTS def_lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^(LIBRARY|EXPORTS)" OR line STREQUAL "")
    continue()
  endif()
  list(APPEND expected ${line})
endforeach()
list(SORT expected)

if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exports of ${DLL}:\n  ${exported}\nexpected:\n  ${expected}")
endif()

set(system_dlls KERNEL32 USER32 GDI32 MSVCRT ADVAPI32 ${EXTRA_IMPORTS})
string(TOUPPER "${system_dlls}" system_dlls)
list(JOIN system_dlls "|" system_pattern)
string(REGEX MATCHALL "DLL Name: [A-Za-z0-9_.-]+" imports "${dump}")
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOUPPER "${dll}" dll)
  if(NOT dll MATCHES "^(${system_pattern})\\.DLL$")
    message(FATAL_ERROR "${DLL} imports ${dll}, which is not a system DLL")
  endif()
endforeach()
list(LENGTH exported count)
message(STATUS "${DLL}: ${count} undecorated exports, system imports only")
