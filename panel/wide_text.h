// The panel keeps every text as UTF-8 (what tools/common reads); controls are
// given them as UTF-16 through the wide calls, so a text shows the same
// whatever the system's ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace vezavodi::panel {

// `utf8` as UTF-16; malformed bytes become U+FFFD.
std::wstring Wide(std::string_view utf8);

// A control's text (UTF-16, terminated) as UTF-8.
std::string Narrow(const wchar_t* utf16);

}  // namespace vezavodi::panel
