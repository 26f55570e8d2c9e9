# Decompiles the version resource of a DLL with windres and compares it with
# the build's version.
#   cmake -DRC=windres -DDLL=... -DVERSION=x.y.z -P check_version_resource.cmake
execute_process(COMMAND ${RC} --input ${DLL} --input-format coff --output-format rc
                OUTPUT_VARIABLE rc_text ERROR_VARIABLE rc_error RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${RC} could not read the resources of ${DLL}: ${rc_error}")
endif()
string(REPLACE "." ", " numbers "${VERSION}")
set(expected
  "\n1 VERSIONINFO\n"
  "\n FILEVERSION ${numbers}, 0\n"
  "\n PRODUCTVERSION ${numbers}, 0\n"
  "\n FILETYPE 0x2\n"
  "BLOCK \"040904B0\""
  "VALUE \"FileVersion\", \"${VERSION}\"\n"
  "VALUE \"ProductVersion\", \"${VERSION}\"\n"
  "VALUE \"ProductName\", \"VEZAVODI\"\n"
  "VALUE \"OriginalFilename\", \"VEZAVODI.dll\"\n"
  "VALUE \"InternalName\", \"VEZAVODI\"\n"
  "VALUE \"FileDescription\", \"")
set(missing "")
foreach(part IN LISTS expected)
  string(FIND "${rc_text}" "${part}" at)
  if(at EQUAL -1)
    string(APPEND missing "\n  ${part}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "version resource of ${DLL} lacks:${missing}\n--- decompiled:\n${rc_text}")
endif()
message(STATUS "${DLL}: version resource ${VERSION}")
