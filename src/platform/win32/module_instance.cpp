#include "platform/win32/module_instance.h"

namespace vezavodi::platform {
namespace {
HINSTANCE g_instance = nullptr;  // written once, before any export can run
}

void RecordModuleInstance(HINSTANCE instance) {
    g_instance = instance;
}

HINSTANCE ModuleInstance() {
    return g_instance ? g_instance : GetModuleHandleA(nullptr);
}

}  // namespace vezavodi::platform
