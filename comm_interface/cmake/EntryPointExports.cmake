# Export lists made from the entry-point list (include/corvane/comm_library.h).
set(CORVANE_ENTRY_POINT_HEADER ${CMAKE_CURRENT_LIST_DIR}/../include/corvane/comm_library.h CACHE INTERNAL "")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CORVANE_ENTRY_POINT_HEADER})

# The entry-point names, in binding order, into `out_var`.
function(corvane_entry_point_names out_var)
  file(READ ${CORVANE_ENTRY_POINT_HEADER} text)
  string(REGEX MATCHALL "\n    X\\([A-Za-z0-9_]+, \\(" rows "${text}")
  list(TRANSFORM rows REPLACE "^\n    X\\(([A-Za-z0-9_]+), \\($" "\\1")
  list(LENGTH rows count)
  if(NOT count EQUAL 37)
    message(FATAL_ERROR "${CORVANE_ENTRY_POINT_HEADER}: ${count} entry points read, 37 expected")
  endif()
  set(${out_var} ${rows} PARENT_SCOPE)
endfunction()

# Makes the shared library `target` export exactly the entry points (less
# those named after WITHOUT) and the names after EXTRA: a .def file on Windows
# (undecorated stdcall names), a version script elsewhere (nothing else leaks
# out). The .def file's path is the target's CORVANE_DEF_FILE property, for
# the export-table checks.
function(corvane_library_exports target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXTRA;WITHOUT")
  corvane_entry_point_names(names)
  if(arg_WITHOUT)
    list(REMOVE_ITEM names ${arg_WITHOUT})
  endif()
  list(APPEND names ${arg_EXTRA})

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/exports)
  list(JOIN names "\n    " def_lines)
  file(CONFIGURE OUTPUT ${dir}/${target}.def CONTENT "LIBRARY ${target}\nEXPORTS\n    ${def_lines}\n")
  set_target_properties(${target} PROPERTIES CORVANE_DEF_FILE ${dir}/${target}.def)
  if(WIN32)
    vezavodi_windows_exports(${target} ${dir}/${target}.def)
  else()
    list(JOIN names "; " globals)
    file(CONFIGURE OUTPUT ${dir}/${target}.map CONTENT "{\n  global: ${globals};\n  local: *;\n};\n")
    target_link_options(${target} PRIVATE -Wl,--version-script=${dir}/${target}.map)
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${dir}/${target}.map)
  endif()
endfunction()
