// A scratch folder holding a copy of a simulator library as "<base>.RPC", so
// that VezAvodi_Initialize("<folder>/<base>.PPD") binds it.
#pragma once

#include <string>

#include "test_files.h"

namespace vezavodi::test {

class SimulatorFolder {
public:
    explicit SimulatorFolder(const std::string& base = "SAMPLE",
                             const std::string& library = SimulatorLibraryName());

    std::string ppdPath() const { return folder_.File(base_ + ".PPD"); }
    std::string libraryPath() const { return folder_.File(base_ + ".RPC"); }
    const ScratchFolder& folder() const { return folder_; }

private:
    ScratchFolder folder_;
    std::string base_;
};

}  // namespace vezavodi::test
