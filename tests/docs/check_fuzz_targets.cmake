# The reliability page's table of fuzz targets names exactly the targets of
# the tree, and its count says how many there are: every *_fuzzer that
# fuzz/CMakeLists.txt names is a source fuzz/<target>.cpp and a row of the
# table (a first cell `<target>`), and the other way round.
#
#   cmake -DSOURCE_DIR=... -P check_fuzz_targets.cmake
cmake_minimum_required(VERSION 3.25)

set(page_file ${SOURCE_DIR}/docs/reliability.md)
file(READ ${SOURCE_DIR}/fuzz/CMakeLists.txt build_text)
file(READ ${page_file} page)

string(REGEX MATCHALL "[a-z0-9_]+_fuzzer" built "${build_text}")
list(REMOVE_DUPLICATES built)
list(SORT built)

file(GLOB sources RELATIVE ${SOURCE_DIR}/fuzz ${SOURCE_DIR}/fuzz/*_fuzzer.cpp)
list(TRANSFORM sources REPLACE "\\.cpp$" "")
list(SORT sources)

string(REGEX MATCHALL "\n\\| `[a-z0-9_]+_fuzzer` \\|" rows "${page}")
list(TRANSFORM rows REPLACE "^\n\\| `([a-z0-9_]+)` \\|$" "\\1")
set(listed ${rows})
list(REMOVE_DUPLICATES listed)
list(LENGTH rows row_count)
list(LENGTH listed listed_count)
if(NOT row_count EQUAL listed_count)
  message(FATAL_ERROR "${page_file}: a fuzz target has more than one row")
endif()
list(SORT listed)

function(require_same what expected actual)
  if(NOT "${expected}" STREQUAL "${actual}")
    set(missing ${expected})
    list(REMOVE_ITEM missing ${actual})
    set(extra ${actual})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "${what}: missing [${missing}], not a target [${extra}]")
  endif()
endfunction()
require_same("fuzz/*_fuzzer.cpp against fuzz/CMakeLists.txt" "${built}" "${sources}")
require_same("${page_file}'s table against fuzz/CMakeLists.txt" "${built}" "${listed}")

list(LENGTH built count)
if(NOT page MATCHES "\\): ${count} targets, one row each")
  message(FATAL_ERROR "${page_file} does not say \"${count} targets, one row each\"")
endif()
message(STATUS "${count} fuzz targets, all in ${page_file}")
