# Reads the fenced blocks of a Markdown page that carry a check marker: a line
#   <!-- checked: KIND ARGUMENT -->
# (at the start of the line) right before the opening fence. Works on the text with string offsets, not
# CMake lists, so blocks may hold ';', '[' and ']'.
#
#   doc_checked_blocks(PAGE_TEXT PREFIX)
# sets PREFIX_COUNT and, for i in 0..COUNT-1, PREFIX_<i>_KIND,
# PREFIX_<i>_ARGUMENT, PREFIX_<i>_BODY (the block's lines, each ending in a
# newline, without the fences) in the caller's scope.
function(doc_checked_blocks text prefix)
  set(count 0)
  # A marker starts a line; one quoted in the text does not count.
  set(rest "\n${text}")
  set(marker "\n<!-- checked: ")
  while(TRUE)
    string(FIND "${rest}" "${marker}" at)
    if(at EQUAL -1)
      break()
    endif()
    string(LENGTH "${marker}" marker_length)
    math(EXPR from "${at} + ${marker_length}")
    string(SUBSTRING "${rest}" ${from} -1 rest)
    string(FIND "${rest}" " -->\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "an unterminated check marker")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} spec)
    math(EXPR from "${end} + 5")
    string(SUBSTRING "${rest}" ${from} -1 rest)
    if(NOT spec MATCHES "^([a-z]+) (.+)$")
      message(FATAL_ERROR "check marker \"${spec}\": expected KIND ARGUMENT")
    endif()
    set(kind ${CMAKE_MATCH_1})
    set(argument ${CMAKE_MATCH_2})
    # The opening fence must be the very next line.
    if(NOT rest MATCHES "^```[a-z]*\n")
      message(FATAL_ERROR "check marker \"${spec}\" is not followed by a fenced block")
    endif()
    string(FIND "${rest}" "\n" line_end)
    math(EXPR from "${line_end} + 1")
    string(SUBSTRING "${rest}" ${from} -1 rest)
    string(FIND "${rest}" "```\n" close)
    if(close EQUAL -1)
      message(FATAL_ERROR "check marker \"${spec}\": the block is not closed")
    endif()
    string(SUBSTRING "${rest}" 0 ${close} body)
    set(${prefix}_${count}_KIND "${kind}" PARENT_SCOPE)
    set(${prefix}_${count}_ARGUMENT "${argument}" PARENT_SCOPE)
    set(${prefix}_${count}_BODY "${body}" PARENT_SCOPE)
    math(EXPR count "${count} + 1")
  endwhile()
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# The pages checked: the README and every page of docs/.
function(doc_pages source_dir out_var)
  file(GLOB pages ${source_dir}/docs/*.md)
  set(${out_var} ${source_dir}/README.md ${pages} PARENT_SCOPE)
endfunction()
