/*
 * Converts between UTF-8 and UTF-16 by calling Windows twice, first to measure and then to fill.
 */
#include "wide_text.h"

#include <windows.h>

#include <climits>

namespace vezavodi::panel {

std::wstring Wide(std::string_view utf8) {
    // The API takes the length as an int, so longer texts give an empty result.
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX)) return std::wstring();
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(const wchar_t* utf16) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, utf16, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the terminator: 0 is a failure, 1 an empty text.
    if (size <= 1) return "";
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();  // the terminator
    return text;
}

}  // namespace vezavodi::panel
