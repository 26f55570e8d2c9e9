# The README shows the example program as it is: its text must appear in the
# README whole.
#   cmake -DREADME=README.md -DEXAMPLE=examples/read-trays/read_trays.c -P check_readme_example.cmake
file(READ ${README} readme)
file(READ ${EXAMPLE} example)
string(FIND "${readme}" "```c\n${example}```" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${README} does not show ${EXAMPLE} as it is: copy the file into its C block")
endif()
