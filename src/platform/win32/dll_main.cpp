// DLL entry point: records the module instance on process attach.
#include "platform/win32/module_instance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) vezavodi::platform::RecordModuleInstance(instance);
    return TRUE;
}
