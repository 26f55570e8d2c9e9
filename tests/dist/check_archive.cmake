# Makes the release archive of a build with CPack and checks its top: the
# licence as in the source tree, and a README.txt of this version whose every
# listed path is in the archive.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DLICENSE=... -DVERSION=x.y.z -P check_archive.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR cpack --config ${BUILD_DIR}/CPackConfig.cmake
                        -B ${WORK_DIR}/cpack
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB archive ${WORK_DIR}/cpack/*.zip ${WORK_DIR}/cpack/*.tar.gz)
if(NOT rc EQUAL 0 OR NOT archive)
  message(FATAL_ERROR "cpack made no archive (exit ${rc})\n${out}\n${err}")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${WORK_DIR}/unpacked
                COMMAND_ERROR_IS_FATAL ANY)
file(GLOB top ${WORK_DIR}/unpacked/*)

file(READ ${LICENSE} expected_license)
if(NOT EXISTS ${top}/LICENSE)
  message(FATAL_ERROR "${archive} has no LICENSE at its top")
endif()
file(READ ${top}/LICENSE license)
if(NOT license STREQUAL expected_license)
  message(FATAL_ERROR "the LICENSE of ${archive} is not the source tree's")
endif()

if(NOT EXISTS ${top}/README.txt)
  message(FATAL_ERROR "${archive} has no README.txt at its top")
endif()
file(STRINGS ${top}/README.txt readme)
list(GET readme 0 title)
if(NOT title MATCHES "^VEZAVODI ${VERSION} ")
  message(FATAL_ERROR "README.txt of ${archive} is titled \"${title}\", not of version ${VERSION}")
endif()
# The contents list: "  path" lines, some naming two or three paths.
set(listed 0)
foreach(line IN LISTS readme)
  if(NOT line MATCHES "^  [A-Za-z][^ ]*(, [^ ]+)*$")
    continue()
  endif()
  string(STRIP "${line}" line)
  string(REPLACE ", " ";" paths "${line}")
  foreach(path IN LISTS paths)
    string(REGEX REPLACE "/$" "" path "${path}")
    file(GLOB found ${top}/${path})
    if(NOT found AND NOT IS_DIRECTORY ${top}/${path})
      message(FATAL_ERROR "README.txt of ${archive} lists ${path}, which the archive lacks")
    endif()
    math(EXPR listed "${listed} + 1")
  endforeach()
endforeach()
if(listed LESS 8)
  message(FATAL_ERROR "README.txt of ${archive} lists only ${listed} paths:\n${readme}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "${archive}: LICENSE and README.txt (${listed} paths, all there)")
