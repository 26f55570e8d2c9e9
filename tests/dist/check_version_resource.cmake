# Decompiles the version resource of a program or DLL with windres and
# compares it with the build's version, the file's name and description and
# the copyright line of LICENSE.
#   cmake -DRC=windres -DBINARY=... -DVERSION=x.y.z -DFILE_TYPE=0x1|0x2 -DDESCRIPTION=...
#         -DCOPYRIGHT=... -P check_version_resource.cmake
execute_process(COMMAND ${RC} --input ${BINARY} --input-format coff --output-format rc
                OUTPUT_VARIABLE rc_text ERROR_VARIABLE rc_error RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${RC} could not read the resources of ${BINARY}: ${rc_error}")
endif()
get_filename_component(file_name ${BINARY} NAME)
get_filename_component(internal_name ${BINARY} NAME_WE)
string(REPLACE "." ", " numbers "${VERSION}")
set(expected
  "\n1 VERSIONINFO\n"
  "\n FILEVERSION ${numbers}, 0\n"
  "\n PRODUCTVERSION ${numbers}, 0\n"
  "\n FILETYPE ${FILE_TYPE}\n"
  "BLOCK \"040904B0\""
  "VALUE \"FileVersion\", \"${VERSION}\"\n"
  "VALUE \"ProductVersion\", \"${VERSION}\"\n"
  "VALUE \"ProductName\", \"VEZAVODI\"\n"
  "VALUE \"CompanyName\", \"VEZAVODI\"\n"
  "VALUE \"OriginalFilename\", \"${file_name}\"\n"
  "VALUE \"InternalName\", \"${internal_name}\"\n"
  "VALUE \"FileDescription\", \"${DESCRIPTION}\"\n"
  "VALUE \"LegalCopyright\", \"${COPYRIGHT}\"\n")
set(missing "")
foreach(part IN LISTS expected)
  string(FIND "${rc_text}" "${part}" at)
  if(at EQUAL -1)
    string(APPEND missing "\n  ${part}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "version resource of ${BINARY} lacks:${missing}\n--- decompiled:\n${rc_text}")
endif()
message(STATUS "${BINARY}: version resource ${VERSION}, ${COPYRIGHT}")
