#include "simulator_copy.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz_check.h"

namespace fs = std::filesystem;

namespace vezavodi::fuzz {
namespace {

template <typename Function>
void Bind(const SimulatorCopy& sim, Function& slot, const char* name) {
    slot = reinterpret_cast<Function>(sim.Resolve(name));
    Require(slot != nullptr, name);
}

}  // namespace

SimulatorCopy::SimulatorCopy() {
    std::string pattern = (fs::temp_directory_path() / "vezavodi-fuzz-XXXXXX").string();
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

    Bind(*this, Reset, "SimControl_Reset");
    Bind(*this, ScriptResult, "SimControl_ScriptResult");
    Bind(*this, SetAttribute, "SimControl_SetAttribute");
    Bind(*this, RemoveAttribute, "SimControl_RemoveAttribute");
    Bind(*this, SetDeviceNames, "SimControl_SetDeviceNames");
    Bind(*this, CallCount, "SimControl_CallCount");
    Bind(*this, ClearCalls, "SimControl_ClearCalls");
    Bind(*this, LiveAllocations, "SimControl_LiveAllocations");
    Bind(*this, FreeErrors, "SimControl_FreeErrors");
    Bind(*this, ShapeDeviceList, "SimControl_ShapeDeviceList");
    Bind(*this, ShapeJobTemplates, "SimControl_ShapeJobTemplates");
    Bind(*this, ScriptOutput, "SimControl_ScriptOutput");
}

// The copy stays loaded to the end of the process: unloading would drop the
// coverage counters libFuzzer still reads.
SimulatorCopy::~SimulatorCopy() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void* SimulatorCopy::Resolve(const char* name) const { return dlsym(module_, name); }

}  // namespace vezavodi::fuzz
