/*
 * Converts UTF-8 to UTF-16 in two passes, one to measure and one to fill, and gives an empty
 * string when there is nothing to convert or measuring fails.
 */
#include "security/wide_text.h"

#include <windows.h>

namespace corvane::security {

std::wstring WideFromUtf8(std::string_view text) {
    // The lengths passed on are ints, so larger text is turned away before the cast could wrap.
    if (text.empty() || text.size() > 0x7FFFFFFF) return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    return wide;
}

}  // namespace corvane::security
