# How a communication library of ours is built and registered. A library's
# folder builds it with vezavodi_add_communication_library(); its line in
# libraries/CMakeLists.txt (vezavodi_register_communication_library()) adds
# the folder and makes it a bundled library: its sample PPD and page-size
# file beside the tool, its install and archive rules, its export and import
# checks, its version resource and its entry in the tool's library table all
# come from the registry (VEZAVODI_COMMUNICATION_LIBRARIES, a global
# property: the targets in registry order).

# vezavodi_add_communication_library(<target>
#     SOURCES <file>...         the entry points and what only they use
#     [LINK <item>...]          what those use (public to the objects)
#     [LIBRARY_SOURCES <file>...]  in the shared library only (e.g. the real
#                               transport's binding, which tests replace)
#     [LIBRARY_LINK <item>...]  linked into the shared library only
#     [EXPORTS <name>...]       exported beside the entry points
#     [WINDOWS_IMPORTS <dll>...]  system DLLs it may import beyond the
#                               C runtime's (the export/import check)
#     [SAMPLE_MODELS <file>...])  files for samples/models beside its PPD
#
# The sources are compiled once, into the object library
# <target>_entry_points (which tests may link); the shared library <target>
# is those objects, the kit's entry points and LIBRARY_SOURCES, and exports
# exactly the contract's entry points and EXPORTS.
function(vezavodi_add_communication_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "" "SOURCES;LINK;LIBRARY_SOURCES;LIBRARY_LINK;EXPORTS;WINDOWS_IMPORTS;SAMPLE_MODELS")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "${target}: a communication library needs SOURCES")
  endif()
  add_library(${target}_entry_points OBJECT ${arg_SOURCES})
  target_link_libraries(${target}_entry_points PUBLIC comm_interface corvane_library_kit ${arg_LINK})
  set_target_properties(${target}_entry_points PROPERTIES
    VEZAVODI_LIBRARY_SOURCES "${arg_LIBRARY_SOURCES}"
    VEZAVODI_LIBRARY_LINK "${arg_LIBRARY_LINK}"
    VEZAVODI_LIBRARY_EXPORTS "${arg_EXPORTS}")
  vezavodi_communication_library_binary(${target} ${target})
  set_target_properties(${target} PROPERTIES
    VEZAVODI_WINDOWS_IMPORTS "${arg_WINDOWS_IMPORTS}"
    VEZAVODI_SAMPLE_MODELS "${arg_SAMPLE_MODELS}")
endfunction()

# vezavodi_add_communication_library_variant(<variant> OF <target> WITHOUT <entry point>...)
# Another shared library of <target>'s objects whose export list leaves the
# named entry points out (e.g. for the all-or-nothing binding test).
function(vezavodi_add_communication_library_variant variant)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OF" "WITHOUT")
  vezavodi_communication_library_binary(${variant} ${arg_OF} WITHOUT ${arg_WITHOUT})
endfunction()

# The shared library `target` of `library`'s objects (the one way every
# library is made).
function(vezavodi_communication_library_binary target library)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "WITHOUT")
  set(objects ${library}_entry_points)
  get_target_property(sources ${objects} VEZAVODI_LIBRARY_SOURCES)
  get_target_property(link ${objects} VEZAVODI_LIBRARY_LINK)
  get_target_property(exports ${objects} VEZAVODI_LIBRARY_EXPORTS)
  add_library(${target} SHARED ${sources})
  target_link_libraries(${target} PRIVATE ${objects} corvane_library_kit_entry_points ${link})
  corvane_library_exports(${target} EXTRA ${exports} WITHOUT ${arg_WITHOUT})
endfunction()

# The registry: one call per bundled library, in libraries/CMakeLists.txt.
#
# vezavodi_register_communication_library(<target>
#     FOLDER <folder>          its folder below libraries/, which builds <target>
#     SAMPLE <name>            its sample printer: samples/<name>.PPD, with the
#                              library beside it as samples/<name>.RPC
#     SHOWN <text>             what the tool and the release README call it
#     DESCRIPTION <text>       its version resource's file description
#     PAGE_SIZES <file>        the sample's page-size file (from the project's
#                              top), placed beside VEZAVODI as <name>.pge
#     [OPTION <name> HELP <text>])  the tool's --<name> ADDRESS, which asks
#                              ADDRESS through this library
function(vezavodi_register_communication_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;SAMPLE;SHOWN;DESCRIPTION;PAGE_SIZES;OPTION;HELP" "")
  foreach(required FOLDER SAMPLE SHOWN DESCRIPTION PAGE_SIZES)
    if(NOT arg_${required})
      message(FATAL_ERROR "communication library ${target}: no ${required} in its registry line")
    endif()
  endforeach()
  if(arg_OPTION AND NOT arg_HELP)
    message(FATAL_ERROR "communication library ${target}: OPTION ${arg_OPTION} needs a HELP text")
  endif()
  add_subdirectory(${arg_FOLDER})
  if(NOT TARGET ${target}_entry_points)
    message(FATAL_ERROR "libraries/${arg_FOLDER} builds no communication library ${target} "
                        "(vezavodi_add_communication_library)")
  endif()
  set_target_properties(${target} PROPERTIES
    VEZAVODI_SAMPLE ${arg_SAMPLE}
    VEZAVODI_SHOWN "${arg_SHOWN}"
    VEZAVODI_DESCRIPTION "${arg_DESCRIPTION}"
    VEZAVODI_PAGE_SIZES ${PROJECT_SOURCE_DIR}/${arg_PAGE_SIZES}
    VEZAVODI_TOOL_OPTION "${arg_OPTION}"
    VEZAVODI_TOOL_HELP "${arg_HELP}")
  set_property(GLOBAL APPEND PROPERTY VEZAVODI_COMMUNICATION_LIBRARIES ${target})
endfunction()

# The registered libraries' targets, in registry order, into `out_var`.
function(vezavodi_communication_libraries out_var)
  get_property(libraries GLOBAL PROPERTY VEZAVODI_COMMUNICATION_LIBRARIES)
  set(${out_var} ${libraries} PARENT_SCOPE)
endfunction()
