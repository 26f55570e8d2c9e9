# help2man copies --help as the tool prints it; two things in it do not suit
# an installed page:
# - the default of --ppd is the sample PPD beside the tool, written with the
#   build folder's path: it becomes "samples/production.PPD (beside the tool)";
# - the one-line lists of exit codes and of environment variables at the end
#   of --help: the page's EXIT STATUS and ENVIRONMENT sections say the same at
#   length, so those lines are left out.
#   cmake -DPAGE=vezavodi-query.1 -DTOOL_DIR=<folder of the built tool> -P man_page_edits.cmake
file(READ ${PAGE} page)
string(REPLACE "-" "\\-" escaped_dir "${TOOL_DIR}")
foreach(dir IN ITEMS "${escaped_dir}" "${TOOL_DIR}")
  string(REPLACE "${dir}/samples/production.PPD" "samples/production.PPD (beside the tool)" page "${page}")
endforeach()
string(REGEX REPLACE "\n\\.PP\n((Exit codes|Environment): [^\n]*\n)+" "\n" page "${page}")
file(WRITE ${PAGE} "${page}")
