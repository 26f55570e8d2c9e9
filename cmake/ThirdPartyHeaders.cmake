# Header-only libraries from Debian (nlohmann-json, CLI11) for the simulator and
# the tool. A cross build must not search /usr/include itself, so each library's
# folder is reached through a symbolic link in a folder of the build tree.
set(third_party_include ${CMAKE_BINARY_DIR}/third-party-include)
foreach(library nlohmann CLI)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/install-deps.sh")
  endif()
  if(NOT EXISTS ${third_party_include}/${library})
    file(MAKE_DIRECTORY ${third_party_include})
    file(CREATE_LINK /usr/include/${library} ${third_party_include}/${library} SYMBOLIC)
  endif()
endforeach()
add_library(third_party_headers INTERFACE)
target_include_directories(third_party_headers SYSTEM INTERFACE ${third_party_include})
