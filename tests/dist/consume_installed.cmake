# Installs a build into a scratch prefix, checks the layout, builds the example
# examples/read-trays against the installed package and runs it against the
# bundled sample printer.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DEXAMPLE_DIR=... -DVERSION=x.y.z
#         -DMODE=find_package|pkg-config -DGENERATOR=Ninja -DC_COMPILER=...
#         [-DTOOLCHAIN=file] [-DEMULATOR=wine] [-DC_FLAGS="..."] [-DWINDOWS=ON]
#         -DSAMPLES=production|ipp-bridge|... -P consume_installed.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}\nexit ${rc}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The layout a driver project relies on.
set(expected include/vezavodi.h include/vezavodi_version.h
    lib/cmake/vezavodi/vezavodiConfig.cmake lib/cmake/vezavodi/vezavodiConfigVersion.cmake
    lib/cmake/vezavodi/vezavodiTargets.cmake lib/pkgconfig/vezavodi.pc
    bin/samples/models/production.json
    bin/samples/models/mono.json share/doc/VEZAVODI/README.md share/doc/VEZAVODI/LICENSE
    share/doc/VEZAVODI/docs/using-the-dll.md include/vezavodi_results.h)
if(API_REFERENCE)
  list(APPEND expected share/doc/VEZAVODI/api/index.html)
endif()
if(MAN_PAGE AND NOT WINDOWS)
  list(APPEND expected share/man/man1/vezavodi-query.1)
endif()
if(WINDOWS)
  list(APPEND expected bin/VEZAVODI.dll bin/vezavodi-query.exe bin/vezavodi-panel.exe
       lib/libVEZAVODI.dll.a lib/VEZAVODI.lib lib/VEZAVODI.def)
  set(page_size_dir bin)
else()
  list(APPEND expected lib/libvezavodi.so bin/vezavodi-query)
  set(page_size_dir lib)
endif()
# Each registered library's sample: its PPD, the library as its RPC and the
# page-size file beside VEZAVODI.
string(REPLACE "|" ";" samples "${SAMPLES}")
if(NOT samples)
  message(FATAL_ERROR "no SAMPLES given")
endif()
foreach(sample IN LISTS samples)
  list(APPEND expected bin/samples/${sample}.PPD bin/samples/${sample}.RPC ${page_size_dir}/${sample}.pge)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${prefix}/${file})
    file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
    message(FATAL_ERROR "${file} was not installed; installed:\n${installed}")
  endif()
endforeach()
if(WINDOWS)
  # The manifest that gives the panel the current look of the common controls.
  file(STRINGS ${prefix}/bin/vezavodi-panel.exe manifest REGEX "Microsoft\\.Windows\\.Common-Controls" LIMIT_COUNT 1)
  if(NOT manifest)
    message(FATAL_ERROR "the installed vezavodi-panel.exe carries no manifest")
  endif()
endif()
# Every page and picture an installed page links to is installed beside it.
set(doc_dir ${prefix}/share/doc/VEZAVODI)
file(GLOB_RECURSE doc_pages ${doc_dir}/*.md)
foreach(page IN LISTS doc_pages)
  file(READ ${page} text)
  get_filename_component(page_dir ${page} DIRECTORY)
  # Link targets: "(path.md)", "(path.md#part)", "(picture.png)".
  string(REGEX MATCHALL "\\([^()#:` *]+\\.(md|png)[)#]" links "${text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\(|[)#]$" "" target "${link}")
    if(NOT EXISTS ${page_dir}/${target})
      file(RELATIVE_PATH shown ${prefix} ${page})
      message(FATAL_ERROR "${shown} links to ${target}, which is not installed")
    endif()
  endforeach()
endforeach()

file(STRINGS ${prefix}/include/vezavodi_version.h version_line REGEX "VEZAVODI_VERSION_STRING \"${VERSION}\"")
if(NOT version_line)
  message(FATAL_ERROR "installed vezavodi_version.h does not carry version ${VERSION}")
endif()

# The example, built the way docs/building-and-distribution.md shows.
set(build ${WORK_DIR}/build)
if(MODE STREQUAL "find_package")
  set(configure ${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${build} -G ${GENERATOR}
      -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
  if(TOOLCHAIN)
    list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  else()
    list(APPEND configure -DCMAKE_C_COMPILER=${C_COMPILER})
  endif()
  if(C_FLAGS)
    list(APPEND configure "-DCMAKE_C_FLAGS=${C_FLAGS}")
  endif()
  run(${configure})
  run(${CMAKE_COMMAND} --build ${build})
  set(program ${build}/read-trays)
  if(WINDOWS)
    string(APPEND program .exe)
  endif()
else()
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  run(pkg-config --modversion vezavodi)
  string(STRIP "${run_output}" pc_version)
  if(NOT pc_version STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config reports version ${pc_version}, expected ${VERSION}")
  endif()
  run(pkg-config --cflags vezavodi)
  separate_arguments(cflags UNIX_COMMAND "${run_output}")
  run(pkg-config --libs vezavodi)
  separate_arguments(libs UNIX_COMMAND "${run_output}")
  run(pkg-config --variable=libdir vezavodi)
  string(STRIP "${run_output}" libdir)
  separate_arguments(extra_flags UNIX_COMMAND "${C_FLAGS}")
  file(MAKE_DIRECTORY ${build})
  set(program ${build}/read-trays)
  run(${C_COMPILER} -std=c99 -Wall -Wextra -Werror ${extra_flags} ${cflags}
      ${EXAMPLE_DIR}/read_trays.c -o ${program} ${libs} -Wl,-rpath,${libdir})
endif()

# The sample printer: the PPD beside the simulated controller (production.RPC)
# and its models folder.
set(ppd ${prefix}/bin/samples/production.PPD)
set(state ${WORK_DIR}/state)
file(MAKE_DIRECTORY ${state} ${WORK_DIR}/root)
set(root ${WORK_DIR}/root)
if(EMULATOR)
  set(ppd "Z:${ppd}")
  set(state "Z:${state}")
  set(root "Z:${root}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=CORVANE_SIM_MODELS CORVANE_SIM_STATE=${state} VEZAVODI_ROOT=${root}
          ${EMULATOR} ${program} ${ppd} localhost
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
string(REPLACE "\r" "" out "${out}")
set(shown "read-trays exited ${rc}\nstdout:\n${out}\nstderr:\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${shown}")
endif()
# The production sample's four trays; page sizes come from production.pge
# beside the library (a Windows program runs with its own copy of the DLL).
set(expected_lines
  "VEZAVODI ${VERSION}\n"
  "1  Tray 1       250/500   A4 Plain       Plain        "
  "2  Tray 2        80/500   A3 Coated      Coated       "
  "3  Tray 3      1500/2000  Letter Plain   Plain        "
  "4  Bypass         0/100   SRA3 Heavy     Heavyweight  ")
if(NOT WINDOWS)
  list(APPEND expected_lines "Plain        A4 (210 x 297 mm)\n" "Heavyweight  SRA3 (320 x 450 mm)\n")
endif()
foreach(line IN LISTS expected_lines)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${line}\"\n${shown}")
  endif()
endforeach()

# Natively the output is the one the documentation shows, whole.
if(NOT WINDOWS AND DOCS_PAGE)
  include(${CMAKE_CURRENT_LIST_DIR}/../docs/doc_blocks.cmake)
  file(READ ${DOCS_PAGE} page)
  doc_checked_blocks("${page}" block)
  set(shown_output "")
  if(block_COUNT GREATER 0)
    math(EXPR last "${block_COUNT} - 1")
    foreach(i RANGE ${last})
      if(block_${i}_KIND STREQUAL "output" AND block_${i}_ARGUMENT STREQUAL "read-trays")
        string(REGEX REPLACE "^\\$ [^\n]*\n" "" shown_output "${block_${i}_BODY}")
      endif()
    endforeach()
  endif()
  if(shown_output STREQUAL "")
    message(FATAL_ERROR "${DOCS_PAGE} shows no output of read-trays (<!-- checked: output read-trays -->)")
  endif()
  if(NOT out STREQUAL shown_output)
    message(FATAL_ERROR "read-trays prints something else than ${DOCS_PAGE} shows:\n${out}\nshown:\n${shown_output}")
  endif()
endif()
message(STATUS "${out}")
