// A result of the library's exports as a person reads it: its name and what
// they can do about it. Shared by vezavodi-query and vezavodi-panel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vezavodi::tools {

// "CORVANE_RESULT_HOST_NOT_FOUND (0x90000007)"; library codes returned
// unmapped read "CORVANE_RESULT_INVALID_HANDLE (-12)",
// "CORVANE_RESULT_CERTIFICATE_CHANGED (-104)".
std::string ResultName(int32_t result);

// "0x90000012": the result as the exports return it, in hexadecimal.
std::string ResultHex(int32_t result);

// "CORVANE_RESULT_KEY_NOT_FOUND": the result's name alone (an exported result,
// else a library code returned unmapped); none for an unknown code.
std::optional<std::string> ResultCodeName(int32_t result);

// What the user can do about `result`.
std::string ResultHint(int32_t result);

}  // namespace vezavodi::tools
