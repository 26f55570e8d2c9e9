/*
 * Copies the chosen simulator library from beside the test executable into the scratch folder.
 */
#include "simulator_folder.h"

namespace vezavodi::test {

SimulatorFolder::SimulatorFolder(const std::string& base, const std::string& library) : base_(base) {
    CopyFileOrFail(ExecutableFolder() + Separator() + library, libraryPath());
}

}  // namespace vezavodi::test
