/*
 * Sets up a scratch folder with a loaded copy of the simulator and binds its control functions.
 * The folder comes first, since the environment variable, the copy and the PPD path are built from
 * it.
 */
#include "simulator_copy.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_check.h"

namespace fs = std::filesystem;

namespace vezavodi::fuzz {

SimulatorCopy::SimulatorCopy() {
    std::string pattern = (fs::temp_directory_path() / "vezavodi-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the real folder name is in the pattern
    // only after this call.
    Require(mkdtemp(pattern.data()) != nullptr, "cannot create the scratch folder");
    folder_ = pattern;
    setenv("VEZAVODI_ROOT", folder_.c_str(), 1);

    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / "libcorvanesim.so";
    const fs::path copy = fs::path(folder_) / "FUZZ.RPC";
    std::error_code error;
    fs::copy_file(built, copy, error);
    Require(!error, "cannot copy the simulator beside the PPD path");
    ppdPath_ = (fs::path(folder_) / "FUZZ.PPD").string();
    module_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    Require(module_ != nullptr, "cannot load the simulator copy");

    const char* missing = "";
    const bool bound = corvanesim::BindControlFunctions(module_, control_, &missing);
    Require(bound, (std::string("the simulator copy lacks ") + missing).c_str());
}

// The copy stays loaded to the end of the process: unloading would drop the
// coverage counters libFuzzer still reads.
SimulatorCopy::~SimulatorCopy() {
    // The overload with an error code reports failures without throwing a filesystem error out of
    // the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace vezavodi::fuzz
