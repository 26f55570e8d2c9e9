// The entry line that lifecycle, color and job-template exports write to the
// debugger output before they test their arguments.
#pragma once

#include "platform/platform.h"

namespace vezavodi {

// `line` is the export's name followed by "\n".
inline void WriteDebugLine(const char* line) {
    platform::Services().debugOutput(line);
}

}  // namespace vezavodi
