# Run by CPack once the files are laid out in its staging folder, before the
# archive is made: copies LICENSE and README.txt to the archive's top.
file(COPY ${CPACK_ARCHIVE_TOP_FILES} DESTINATION ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
