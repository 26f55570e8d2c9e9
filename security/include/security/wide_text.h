// Windows: UTF-8 text as the wide strings the system's functions take.
#pragma once

#include <string>
#include <string_view>

namespace corvane::security {

// `text` (UTF-8) as UTF-16; invalid sequences become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

}  // namespace corvane::security
