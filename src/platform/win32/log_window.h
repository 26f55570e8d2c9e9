// The Win32 log window: a list box, one item per line, fed from any thread.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace vezavodi::platform {

// Creates the visible list box titled layout.title at layout.x, layout.y, in
// Courier, on a thread of its own that runs its messages until the window is
// closed (WM_CLOSE); the module stays loaded until then. Null on failure.
WindowHandle CreateLogWindowWin32(const LogWindowLayout& layout);

// Adds the lines as one block. The block travels in one message to the
// window's own thread, which adds every line before it takes the next
// message: a block of another thread never lands between them. Nothing is
// locked while the message waits for that thread.
void AppendLogLinesWin32(WindowHandle window, const char* const* lines, std::size_t count);

}  // namespace vezavodi::platform
