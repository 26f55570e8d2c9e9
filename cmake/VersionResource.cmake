# The version resource of every Windows program and DLL the release ships,
# from one template (cmake/version.rc.in): the project's version, the file's
# own name and description, and the copyright line of LICENSE. Windows shows
# them in the file's properties; the dll_tables.version_resource.* tests read
# them back.
#
# VEZAVODI_SHIPPED_BINARIES: target, then its FileDescription, for each; the
# communication libraries' from their registry lines.
set(VEZAVODI_SHIPPED_BINARIES
  vezavodi "VEZAVODI printer query library"
  vezavodi-query "VEZAVODI query tool"
  vezavodi-panel "VEZAVODI status panel")
vezavodi_communication_libraries(libraries)
foreach(library IN LISTS libraries)
  get_target_property(description ${library} VEZAVODI_DESCRIPTION)
  list(APPEND VEZAVODI_SHIPPED_BINARIES ${library} "${description}")
endforeach()

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VEZAVODI_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT VEZAVODI_COPYRIGHT)
  message(FATAL_ERROR "LICENSE holds no copyright line")
endif()

# Adds the resource to `target`, a DLL or a program.
function(vezavodi_version_resource target description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(VERSION_FILE_TYPE VFT_APP)
  elseif(type STREQUAL "SHARED_LIBRARY")
    set(VERSION_FILE_TYPE VFT_DLL)
  else()
    message(FATAL_ERROR "${target}: a version resource goes on a program or a DLL, not a ${type}")
  endif()
  set(VERSION_DESCRIPTION "${description}")
  set(VERSION_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
  set(VERSION_INTERNAL_NAME "$<TARGET_FILE_BASE_NAME:${target}>")
  set(script ${PROJECT_BINARY_DIR}/version-resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${script}.in @ONLY)
  file(GENERATE OUTPUT ${script} INPUT ${script}.in)
  target_sources(${target} PRIVATE ${script})
endfunction()

if(WIN32)
  set(binaries ${VEZAVODI_SHIPPED_BINARIES})
  while(binaries)
    list(POP_FRONT binaries target description)
    vezavodi_version_resource(${target} "${description}")
  endwhile()
endif()
