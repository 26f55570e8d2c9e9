// Minimal log window for POSIX: lines go to stderr. Diagnostics refine this.
#include "log_window.h"

#include <cstdio>

namespace vezavodi::platform {

WindowHandle CreateLogWindowPosix(const LogWindowSpec& spec) {
    std::fprintf(stderr, "== %s ==\n", spec.title);
    return stderr;
}

void AppendLogLinePosix(WindowHandle window, const char* line) {
    std::fprintf(static_cast<FILE*>(window), "%s\n", line);
}

}  // namespace vezavodi::platform
