// Windows: the process environment read wide, since getenv gives the ANSI
// code page, in which a folder such as a user profile with letters outside
// it cannot be written.
#include "src/environment.h"

#include <windows.h>

#include <string>

#include "base/utf16.h"

namespace corvane::base::detail {

std::string EnvironmentText(const char* name) {
    if (name == nullptr) return "";
    const std::wstring wideName = WideFromUtf8(name);
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return "";
        if (length < value.size()) {
            value.resize(length);
            return Utf8FromWide(value.c_str());
        }
        value.assign(length, L'\0');  // too small: `length` counts the terminator
    }
}

}  // namespace corvane::base::detail
