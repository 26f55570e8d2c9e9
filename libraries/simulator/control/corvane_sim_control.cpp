#include "corvanesim/corvane_sim_control.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace corvanesim {
namespace {

void* Resolve(void* module, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
#else
    return dlsym(module, name);
#endif
}

template <typename Function>
bool Bind(void* module, const char* name, Function& slot, const char** missing) {
    slot = reinterpret_cast<Function>(Resolve(module, name));
    if (slot != nullptr) return true;
    if (missing != nullptr) *missing = name;
    return false;
}

}  // namespace

bool BindControlFunctions(void* module, ControlFunctions& functions, const char** missing) {
    ControlFunctions bound;
    if (module != nullptr) {
        bool complete = true;
#define CORVANESIM_BIND(name) complete = complete && Bind(module, "SimControl_" #name, bound.name, missing);
        CORVANESIM_FOR_EACH_CONTROL_FUNCTION(CORVANESIM_BIND)
#undef CORVANESIM_BIND
        if (complete) {
            functions = bound;
            return true;
        }
    } else if (missing != nullptr) {
        *missing = "no module";
    }
    functions = ControlFunctions{};
    return false;
}

}  // namespace corvanesim
