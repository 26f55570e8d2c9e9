// The simulated controller for fuzz targets, reached the way VEZAVODI reaches
// its library: copied as FUZZ.RPC into a scratch folder beside the PPD path
// that VezAvodi_Initialize is given. The copy stays loaded for the whole run,
// so VEZAVODI and the control functions share one instance.
#pragma once

#include <string>

#include "corvanesim/corvane_sim_control.h"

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

    // The control functions of the copy, every one bound.
    const corvanesim::ControlFunctions& control() const { return control_; }

private:
    std::string folder_;
    std::string ppdPath_;
    void* module_ = nullptr;
    corvanesim::ControlFunctions control_;
};

}  // namespace vezavodi::fuzz
