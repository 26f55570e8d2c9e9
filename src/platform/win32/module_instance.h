// The module instance handle of VEZAVODI itself, recorded at process attach.
#pragma once

#include <windows.h>

namespace vezavodi::platform {

void RecordModuleInstance(HINSTANCE instance);

// The recorded instance; the executable's own when VEZAVODI is linked into it
// rather than loaded as a DLL.
HINSTANCE ModuleInstance();

}  // namespace vezavodi::platform
