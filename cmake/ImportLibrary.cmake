# vezavodi_import_libraries(<dll target> DEF <file> DLL_NAME <name>
#                           OBJECTS_OF <object library> MSVC_IMPORT_LIBRARY <file>)
#
# Makes the import libraries of <dll target>, a DLL linked with the exports of
# DEF: the one in the form Visual Studio links (MSVC_IMPORT_LIBRARY, NAME.lib)
# and the mingw one (lib<name>.dll.a), both with dlltool from one .def.
#
# i686 callers refer to stdcall functions by decorated names (_Name@N) while
# the DLL exports them undecorated. The linker's own import library would
# define only _Name (--kill-at strips the decoration from it too), leaving
# callers to the linker's stdcall fix-up. So the .def given to dlltool carries
# the decoration the compiler gave each function (read from the objects that
# define them; x86_64 has none), and --kill-at strips it from the import names
# only: the libraries resolve _Name@N to the DLL's Name.
function(vezavodi_import_libraries target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEF;DLL_NAME;OBJECTS_OF;MSVC_IMPORT_LIBRARY" "")
  string(REGEX REPLACE "gcc(-posix|-win32)?$" "" tool_prefix "${CMAKE_C_COMPILER}")
  find_program(VEZAVODI_DLLTOOL NAMES ${CMAKE_DLLTOOL} ${tool_prefix}dlltool REQUIRED)
  find_program(VEZAVODI_NM NAMES ${CMAKE_NM} ${tool_prefix}nm REQUIRED)

  get_filename_component(name ${arg_DEF} NAME_WE)
  set(decorated_def ${CMAKE_CURRENT_BINARY_DIR}/${name}-decorated.def)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DNM=${VEZAVODI_NM} "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${arg_OBJECTS_OF}>,|>"
            -DDEF=${arg_DEF} -DDLL_NAME=${arg_DLL_NAME} -DOUTPUT=${decorated_def}
            -P ${PROJECT_SOURCE_DIR}/cmake/DecoratedDef.cmake
    COMMAND ${VEZAVODI_DLLTOOL} --kill-at --input-def ${decorated_def} --dllname ${arg_DLL_NAME}
            --output-lib ${arg_MSVC_IMPORT_LIBRARY}
    COMMAND ${CMAKE_COMMAND} -E copy ${arg_MSVC_IMPORT_LIBRARY} $<TARGET_LINKER_FILE:${target}>
    BYPRODUCTS ${decorated_def} ${arg_MSVC_IMPORT_LIBRARY}
    VERBATIM)
endfunction()
