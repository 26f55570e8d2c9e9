// The POSIX log window: an append-only log file, shown by an xterm that follows
// it when an X display is available.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace vezavodi::platform {

// Creates the log file (mode 0600, in $XDG_RUNTIME_DIR or /tmp) and, with
// $DISPLAY set and xterm on the PATH, starts an xterm titled layout.title at
// layout.x, layout.y that shows the file as it grows. Writes the file's path once
// to stderr. Null when the file cannot be created.
WindowHandle CreateLogWindowPosix(const LogWindowLayout& layout);

// Appends each line and a newline to the file, the whole block with one write
// (the file is opened for appending: blocks of other threads stay whole);
// never waits for the viewer.
void AppendLogLinesPosix(WindowHandle window, const char* const* lines, std::size_t count);

// For tests: the window's file, the process id of its viewer (-1: none), and
// closing it (stops the viewer, closes and removes the file, frees the handle).
std::string LogWindowFilePosix(WindowHandle window);
long LogWindowViewerPosix(WindowHandle window);
void CloseLogWindowPosix(WindowHandle window);

}  // namespace vezavodi::platform
