// The process-wide log: the "ShowLogWindow" switch and the log window.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace vezavodi {

// Shows one line in the log window. The switch is read at the first non-null
// line of the process and never again; with it off every line is dropped. The
// window is created at the first line with the switch on (again at the next
// line if creation failed). A null line is ignored.
void LogLine(const char* line);

// Shows `count` lines as one block, as LogLine shows one: lines logged by
// other threads at the same time come before or after the block, never inside
// it. Null lines are skipped.
void LogLines(const char* const* lines, std::size_t count);

// True once the switch has been read as off: every later line is dropped, so
// callers may skip formatting them.
bool LogIsDroppingLines();

// Tests only: the window in use (null: none yet), and a return of the log
// state to "unread, no window" (the window itself is left alone).
platform::WindowHandle LogWindowForTesting();
void ResetLogStateForTesting();

}  // namespace vezavodi
