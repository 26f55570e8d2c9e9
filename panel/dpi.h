// The DPI the panel lays itself out for. The manifest declares it aware of
// each monitor's DPI, so Windows does not stretch its bitmap; lengths are
// given at 96 dpi and scaled.
#pragma once

#include <windows.h>

namespace vezavodi::panel {

// WM_DPICHANGED (Windows 8.1 and later): the new DPI in HIWORD(wParam), the
// suggested window rectangle in lParam.
inline constexpr UINT kDpiChangedMessage = 0x02E0;

// The DPI of the screen as a whole (the primary monitor's).
int SystemDpi();

// The DPI of the monitor `window` is on, where the system tells it
// (GetDpiForWindow, Windows 10 1607 and later), else SystemDpi.
int WindowDpi(HWND window);

}  // namespace vezavodi::panel
