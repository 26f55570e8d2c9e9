# What `cmake --install` lays out, and the CPack archives made from it:
#
#   include/   vezavodi.h, vezavodi_version.h, vezavodi_results.h
#   lib/       import libraries (Windows: libVEZAVODI.dll.a for mingw,
#              VEZAVODI.lib for Visual Studio, VEZAVODI.def) or libvezavodi.so,
#              cmake/vezavodi/ (find_package) and pkgconfig/vezavodi.pc
#   bin/       VEZAVODI.dll (Windows), vezavodi-query, vezavodi-panel.exe
#              (Windows; its manifest is a resource inside it) and samples/: the sample
#              PPD, the simulated controller (corvanesim) beside it as its
#              communication library production.RPC, the sample printer models
#   share/doc/VEZAVODI/  README.md, LICENSE, docs/*.md (the documentation
#              pages) with the screenshots they show, api/ (the API
#              reference, doxygen)
#   share/man/man1/vezavodi-query.1 (Linux)
#
# The page-size file of the sample printer goes beside the library, where
# VEZAVODI looks for it.
#
# The release archives hold the same, and at their top LICENSE and a
# README.txt saying what is where (cmake/archive/).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vezavodi)

# The library, its headers and its CMake package (vezavodi::vezavodi).
set_target_properties(vezavodi PROPERTIES EXPORT_NAME vezavodi)
install(TARGETS vezavodi EXPORT vezavodiTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT vezavodiTargets NAMESPACE vezavodi:: DESTINATION ${package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vezavodiConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vezavodiConfig.cmake INSTALL_DESTINATION ${package_dir})
# 0.x versions: a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vezavodiConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vezavodiConfig.cmake ${PROJECT_BINARY_DIR}/vezavodiConfigVersion.cmake
  DESTINATION ${package_dir})

if(WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/lib/VEZAVODI.lib DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/src/vezavodi.def DESTINATION ${CMAKE_INSTALL_LIBDIR} RENAME VEZAVODI.def)
  set(library_dir ${CMAKE_INSTALL_BINDIR})
else()
  set(library_dir ${CMAKE_INSTALL_LIBDIR})
endif()

# pkg-config, relocatable: paths relative to the .pc file's own folder.
file(RELATIVE_PATH pc_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
get_target_property(pc_library vezavodi OUTPUT_NAME)
if(NOT pc_library)
  set(pc_library vezavodi)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vezavodi.pc.in ${PROJECT_BINARY_DIR}/vezavodi.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vezavodi.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The tool, the panel, the communication libraries and the sample printers,
# laid out as in the build folder: the tool finds samples/production.PPD (and
# samples/ipp-bridge.PPD for --ipp, samples/snmp-bridge.PPD for --snmp)
# beside itself. Each communication library is installed once, as its sample
# PPD's library.
if(NOT WIN32)
  file(RELATIVE_PATH tool_to_library /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(vezavodi-query PROPERTIES INSTALL_RPATH "$ORIGIN/${tool_to_library}")
endif()
install(TARGETS vezavodi-query RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The status panel (Windows builds) finds the same samples beside itself.
if(TARGET vezavodi-panel)
  install(TARGETS vezavodi-panel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Every registered library (libraries/CMakeLists.txt): its empty sample PPD,
# the library as the PPD's .RPC, its page-size file and its sample models.
vezavodi_communication_libraries(libraries)
set(samples "")
foreach(library IN LISTS libraries)
  get_target_property(sample ${library} VEZAVODI_SAMPLE)
  get_target_property(page_sizes ${library} VEZAVODI_PAGE_SIZES)
  get_target_property(models ${library} VEZAVODI_SAMPLE_MODELS)
  file(WRITE ${PROJECT_BINARY_DIR}/sample-ppd/${sample}.PPD "")
  install(FILES ${PROJECT_BINARY_DIR}/sample-ppd/${sample}.PPD DESTINATION ${CMAKE_INSTALL_BINDIR}/samples)
  install(FILES ${page_sizes} DESTINATION ${library_dir} RENAME ${sample}.pge)
  install(FILES $<TARGET_FILE:${library}> DESTINATION ${CMAKE_INSTALL_BINDIR}/samples RENAME ${sample}.RPC)
  if(models)
    install(FILES ${models} DESTINATION ${CMAKE_INSTALL_BINDIR}/samples/models)
  endif()
  list(APPEND samples ${sample})
endforeach()
# Stripped with the targets when they are (cmake --install --strip, CPack).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(sample ${samples})
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/samples/\${sample}.RPC\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
# The samples' names, one a line, for scripts/package.sh; the libraries as the
# release README names them.
set(shown_libraries "")
foreach(library IN LISTS libraries)
  get_target_property(shown ${library} VEZAVODI_SHOWN)
  list(APPEND shown_libraries "the ${shown}")
endforeach()
list(JOIN shown_libraries ", " ARCHIVE_SAMPLE_LIBRARIES)
list(JOIN samples "\n" sample_lines)
file(WRITE ${PROJECT_BINARY_DIR}/communication-libraries.txt "${sample_lines}\n")
# The documentation as in the source tree (the README's links hold): the
# README, the licence, the pages in docs/ with their screenshots and the API
# reference in api/; on Linux the tool's manual page.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB doc_pages ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.png)
list(REMOVE_ITEM doc_pages ${PROJECT_SOURCE_DIR}/docs/api_mainpage.md)
install(FILES ${doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
if(VEZAVODI_API_REFERENCE)
  install(DIRECTORY ${VEZAVODI_API_REFERENCE}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/api)
endif()
if(VEZAVODI_MAN_PAGE AND NOT WIN32)
  install(FILES ${VEZAVODI_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Release archives: ZIP for Windows, TGZ for Linux (scripts/package.sh).
set(CPACK_PACKAGE_NAME vezavodi)
set(CPACK_PACKAGE_VENDOR VEZAVODI)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VEZAVODI printer query library")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(package_system windows-x64)
  else()
    set(package_system windows-x86)
  endif()
else()
  set(CPACK_GENERATOR TGZ)
  set(package_system linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME vezavodi-${PROJECT_VERSION}-${package_system})
# LICENSE and README.txt at the archive's top, beside bin/, lib/, share/.
if(WIN32)
  set(ARCHIVE_LIBRARY bin/VEZAVODI.dll)
  set(ARCHIVE_TOOL bin/vezavodi-query.exe)
  set(ARCHIVE_PAGE_SIZES bin/)
  set(ARCHIVE_PANEL "  bin/vezavodi-panel.exe\n      the status panel: the same, as a driver's device settings show it\n")
  set(ARCHIVE_IMPORT_LIBRARIES "  lib/VEZAVODI.lib, lib/libVEZAVODI.dll.a, lib/VEZAVODI.def\n      import libraries for Visual Studio and mingw-w64, and the export list\n")
  set(ARCHIVE_LINKING "its import library (Visual Studio: lib/VEZAVODI.lib; mingw-w64: -lVEZAVODI)")
else()
  set(ARCHIVE_LIBRARY lib/libvezavodi.so)
  set(ARCHIVE_TOOL bin/vezavodi-query)
  set(ARCHIVE_PAGE_SIZES lib/)
  set(ARCHIVE_PANEL "")
  set(ARCHIVE_IMPORT_LIBRARIES "")
  set(ARCHIVE_LINKING "-lvezavodi (or: PKG_CONFIG_PATH=lib/pkgconfig pkg-config --cflags --libs vezavodi)")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/archive/README.txt.in ${PROJECT_BINARY_DIR}/archive/README.txt @ONLY)
set(CPACK_ARCHIVE_TOP_FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/archive/README.txt)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/archive/top_files.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
