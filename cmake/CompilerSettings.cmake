# Warnings, sanitizers and the static Windows runtime, for every target.
if(MSVC)
  message(FATAL_ERROR "Build with GCC, Clang or mingw-w64")
endif()

# C and C++ only: the resource compiler (windres) takes none of these.
set(c_cxx $<COMPILE_LANGUAGE:C,CXX>)
add_compile_options("$<${c_cxx}:-Wall;-Wextra;-Wpedantic;-Wshadow;-Wformat=2;-Wcast-qual>"
                    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
if(VEZAVODI_WERROR)
  add_compile_options($<${c_cxx}:-Werror>)
endif()

if(VEZAVODI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VEZAVODI_TSAN)
  if(VEZAVODI_SANITIZE OR VEZAVODI_FUZZ)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Fuzz builds: every target instrumented for coverage and checked by the
# sanitizers; the fuzz targets themselves add libFuzzer's main (fuzz/).
if(VEZAVODI_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VEZAVODI_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # Import only system DLLs: the C++ runtime and winpthreads are linked in.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
endif()

# A DLL with undecorated stdcall exports listed in a .def file.
function(vezavodi_windows_exports target def_file)
  if(WIN32)
    target_sources(${target} PRIVATE ${def_file})
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
    set_target_properties(${target} PROPERTIES PREFIX "")
  endif()
endfunction()
