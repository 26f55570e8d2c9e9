// Stand-in while the library's job-template exports are not built.
#include <stdexcept>

#include "printer_status.h"

namespace vezavodi::query {
JobTemplates ReadJobTemplates(VEZAVODI_HANDLE*) {
    throw std::runtime_error("this build of VEZAVODI has no job-template exports yet");
}
}  // namespace vezavodi::query
