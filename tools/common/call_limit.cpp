/*
 * Parses a timeout in seconds and passes it on to the network libraries as milliseconds in
 * environment variables.
 */
#include "common/call_limit.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string>

namespace vezavodi::tools {
namespace {

constexpr std::array<const char*, 3> kLimitVariables = {"VEZAVODI_IPP_CALL_MS", "VEZAVODI_IPP_REPLY_MS",
                                                        "VEZAVODI_SNMP_CALL_MS"};

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());  // the C runtime's copy, which the libraries read
#else
    setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

std::optional<int> ParseTimeoutSeconds(std::string_view text) {
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Parsing stops at the first non-digit, so the end check refuses "30s"; empty or overflowing
    // text sets the error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (seconds < 1 || seconds > kMaxTimeoutSeconds) return std::nullopt;
    return seconds;
}

void ApplyCallLimit(int seconds) {
    // The range is not checked here; the largest parsed value gives 600 * 1000 = 600000, well
    // within int.
    const std::string milliseconds = std::to_string(seconds * 1000);
    for (const char* name : kLimitVariables) SetVariable(name, milliseconds);
}

}  // namespace vezavodi::tools
