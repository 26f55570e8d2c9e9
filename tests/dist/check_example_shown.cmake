# The documentation shows the example program as it is: its text must appear
# in the page whole, as a C block.
#   cmake -DPAGE=docs/using-the-dll.md -DEXAMPLE=examples/read-trays/read_trays.c -P check_example_shown.cmake
file(READ ${PAGE} page)
file(READ ${EXAMPLE} example)
string(FIND "${page}" "```c\n${example}```" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} does not show ${EXAMPLE} as it is: copy the file into its C block")
endif()
