// The simulator's control functions (corvane_sim.h), bound by name from a
// loaded simulator module: how tests, fuzz targets and benchmarks reach the
// simulator instance that VEZAVODI loaded from the same file.
#pragma once

#include "corvanesim/corvane_sim.h"

namespace corvanesim {

// Every control function, once: X(name) for SimControl_<name>.
#define CORVANESIM_FOR_EACH_CONTROL_FUNCTION(X) \
    X(Reset)                                    \
    X(ScriptResult)                             \
    X(SetAttribute)                             \
    X(RemoveAttribute)                          \
    X(SetDeviceNames)                           \
    X(CallCount)                                \
    X(GetCall)                                  \
    X(ClearCalls)                               \
    X(LiveAllocations)                          \
    X(FreeErrors)                               \
    X(ScriptOutput)                             \
    X(SetJobTemplates)                          \
    X(LoadModel)                                \
    X(SetStateFolder)                           \
    X(SetCallRecording)                         \
    X(ShapeDeviceList)                          \
    X(ShapeJobTemplates)

// One typed pointer per control function: `Reset` is SimControl_Reset.
struct ControlFunctions {
#define CORVANESIM_CONTROL_MEMBER(name) decltype(&SimControl_##name) name = nullptr;
    CORVANESIM_FOR_EACH_CONTROL_FUNCTION(CORVANESIM_CONTROL_MEMBER)
#undef CORVANESIM_CONTROL_MEMBER
};

// Resolves every control function in `module` (what dlopen or LoadLibrary
// returned for a simulator library). All or nothing: when one is missing,
// `functions` is left all null, `missing` (if given) names the first missing
// function, and the result is false. A null module binds nothing (`missing`
// then reads "no module"). The module stays the caller's.
bool BindControlFunctions(void* module, ControlFunctions& functions, const char** missing = nullptr);

}  // namespace corvanesim
