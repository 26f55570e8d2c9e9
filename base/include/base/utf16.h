// Text between UTF-8, which everything of ours keeps, and UTF-16, which the
// wide functions of Windows take and give. A character that is not
// well-formed on the way in becomes U+FFFD: in UTF-8 each byte that starts no
// well-formed sequence (a stray continuation byte, a cut or overlong sequence,
// a surrogate, a code point above U+10FFFF), in UTF-16 a surrogate without its
// partner. Any length converts; embedded NULs pass as they are.
#pragma once

#include <string>
#include <string_view>

namespace corvane::base {

std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

#if defined(_WIN32)
// The same for the system's wide strings (wchar_t is UTF-16 on Windows).
std::wstring WideFromUtf8(std::string_view utf8);
// A terminated wide text the system gave; a null pointer gives "".
std::string Utf8FromWide(const wchar_t* terminated);
#endif

}  // namespace corvane::base
