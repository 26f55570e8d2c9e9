// The POSIX stand-in for the log window.
#pragma once

#include "../platform.h"

namespace vezavodi::platform {

WindowHandle CreateLogWindowPosix(const LogWindowSpec& spec);
void AppendLogLinePosix(WindowHandle window, const char* line);

}  // namespace vezavodi::platform
