# help2man copies --help as the tool prints it, and the default of --ppd is
# the sample PPD beside the tool, written with the build folder's path. The
# manual page is installed, so that path becomes "samples/production.PPD
# beside the tool".
#   cmake -DPAGE=vezavodi-query.1 -DTOOL_DIR=<folder of the built tool> -P man_page_paths.cmake
file(READ ${PAGE} page)
string(REPLACE "-" "\\-" escaped_dir "${TOOL_DIR}")
foreach(dir IN ITEMS "${escaped_dir}" "${TOOL_DIR}")
  string(REPLACE "${dir}/samples/production.PPD" "samples/production.PPD (beside the tool)" page "${page}")
endforeach()
file(WRITE ${PAGE} "${page}")
