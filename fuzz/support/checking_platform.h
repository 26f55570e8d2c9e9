// A platform for fuzz targets that drive traced or failing calls: both profile
// switches read "on", so every trace line is formatted and every mapped
// failure raises the error box; the log window and the error box only check
// what they are given. Nothing reaches a screen, a terminal or a debugger.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace vezavodi::fuzz {

// The service table: the native one with the checking members above.
platform::ServiceTable CheckingServices();

// Lines the log window received since the last reset; each was checked to be
// terminated within the 256-byte line buffer.
std::size_t LogLinesSeen();
void ResetLogLinesSeen();
// The first and the last line of those, for checks on whole records.
const char* FirstLogLine();
const char* LastLogLine();

}  // namespace vezavodi::fuzz
