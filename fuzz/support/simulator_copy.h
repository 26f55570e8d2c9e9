// The simulated controller for fuzz targets, reached the way VEZAVODI reaches
// its library: copied as FUZZ.RPC into a scratch folder beside the PPD path
// that VezAvodi_Initialize is given. The copy stays loaded for the whole run,
// so VEZAVODI and the control functions share one instance.
#pragma once

#include <string>

#include "corvane_sim.h"

namespace vezavodi::fuzz {

class SimulatorCopy {
public:
    // Copies and loads the simulator built beside the running program; points
    // VEZAVODI_ROOT into the scratch folder so that no fixed path outside it
    // is used. Stops the run when any of this fails.
    SimulatorCopy();
    ~SimulatorCopy();
    SimulatorCopy(const SimulatorCopy&) = delete;
    SimulatorCopy& operator=(const SimulatorCopy&) = delete;

    const std::string& folder() const { return folder_; }
    const std::string& ppdPath() const { return ppdPath_; }

    decltype(&SimControl_Reset) Reset = nullptr;
    decltype(&SimControl_ScriptResult) ScriptResult = nullptr;
    decltype(&SimControl_SetAttribute) SetAttribute = nullptr;
    decltype(&SimControl_RemoveAttribute) RemoveAttribute = nullptr;
    decltype(&SimControl_SetDeviceNames) SetDeviceNames = nullptr;
    decltype(&SimControl_CallCount) CallCount = nullptr;
    decltype(&SimControl_ClearCalls) ClearCalls = nullptr;
    decltype(&SimControl_LiveAllocations) LiveAllocations = nullptr;
    decltype(&SimControl_FreeErrors) FreeErrors = nullptr;
    decltype(&SimControl_ShapeDeviceList) ShapeDeviceList = nullptr;
    decltype(&SimControl_ShapeJobTemplates) ShapeJobTemplates = nullptr;
    decltype(&SimControl_ScriptOutput) ScriptOutput = nullptr;

    // Resolves a further control function by name (null when missing).
    void* Resolve(const char* name) const;

private:
    std::string folder_;
    std::string ppdPath_;
    void* module_ = nullptr;
};

}  // namespace vezavodi::fuzz
