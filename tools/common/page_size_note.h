// The page-size file VEZAVODI reads for a PPD: "<PPD base name>.pge" in the
// folder of VEZAVODI's own file. Without it every page size is empty, and
// VEZAVODI says nothing: the tool and the panel say it once.
#pragma once

#include <optional>
#include <string>

namespace vezavodi::tools {

// The file name VEZAVODI looks for: the PPD path's last part without its
// extension, then ".pge" ("pagesize.pge" for an empty name).
std::string PageSizeFileName(const std::string& ppdPath);

// The folder of the VEZAVODI library this process has loaded, with a
// trailing separator; empty when it cannot be told.
std::string LoadedLibraryFolder();

// "no page-size file NAME beside VEZAVODI (FOLDER); page sizes are empty"
// when `libraryFolder` holds no page-size file for `ppdPath`; nothing when it
// does, or when the folder is empty (not known).
std::optional<std::string> MissingPageSizeFileNote(const std::string& ppdPath,
                                                   const std::string& libraryFolder);

}  // namespace vezavodi::tools
