// Reaches the simulator instance VEZAVODI loaded: the test loads the same file
// again (which yields the same module) and binds the control functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corvanesim/corvane_sim_control.h"
#include "loaded_module.h"

namespace vezavodi::test {

class SimulatorControl {
public:
    explicit SimulatorControl(const std::string& libraryPath);
    SimulatorControl(const SimulatorControl&) = delete;
    SimulatorControl& operator=(const SimulatorControl&) = delete;

    // The library loaded and every control function bound.
    bool loaded() const { return bound_; }

    void Reset();
    void ScriptResult(const std::string& entryPoint, int32_t result, int32_t times = 1);
    void ScriptResultFor(const std::string& entryPoint, const std::string& match, int32_t result,
                         int32_t times = 1);
    void SetAttribute(const std::string& key, int32_t count, const std::vector<const char*>* values,
                      const std::vector<int32_t>* flags);
    void RemoveAttribute(const std::string& key);
    void SetDeviceNames(const std::vector<const char*>& names);
    // String-handing entry points succeed with `text` (null: a null string);
    // see SimControl_ScriptOutput for what `length` means.
    void ScriptOutput(const std::string& entryPoint, const char* text, int32_t length = 0, int32_t times = 1,
                      const char* match = nullptr);
    struct JobTemplateEntry {
        const char* name;
        uint64_t modifiedTime;
    };
    void SetJobTemplates(const std::vector<JobTemplateEntry>& templates);
    // Hostile shapes: `names` null gives a null array; `count` is reported.
    void ShapeDeviceList(int32_t count, const std::vector<const char*>* names);
    void ShapeJobTemplates(int32_t count, const std::vector<const char*>* names,
                           const std::vector<uint32_t>* modifiedTimes = nullptr);

    // Recorded calls, oldest first.
    std::vector<std::string> Calls() const;
    // Recorded calls of one entry point.
    std::vector<std::string> CallsOf(const std::string& entryPoint) const;
    void ClearCalls();
    // Off: calls are answered but no longer recorded (Reset switches it on).
    void SetCallRecording(bool on);
    int32_t LiveAllocations() const;
    int32_t FreeErrors() const;

private:
    LoadedModule library_;
    corvanesim::ControlFunctions control_;
    bool bound_ = false;
};

}  // namespace vezavodi::test
