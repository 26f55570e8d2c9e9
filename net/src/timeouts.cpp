/*
 * Builds the connect, reply and call timeouts from environment variables named by a prefix and a
 * fixed suffix, each falling back to its own default independently of the others.
 */
#include "net/timeouts.h"

#include <cstdlib>
#include <string>

namespace corvane::net {
namespace {

constexpr long kMaxMilliseconds = 600000;

std::chrono::milliseconds FromEnvironment(std::string_view prefix, std::string_view limit,
                                          std::chrono::milliseconds fallback) {
    std::string name(prefix);
    name.append(limit);
    const char* text = std::getenv(name.c_str());
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "500ms" stops at 'm' and falls back. So does an overflow,
    // which strtol clamps far outside the range.
    if (*end != '\0' || value < 1 || value > kMaxMilliseconds) return fallback;
    return std::chrono::milliseconds(value);
}

}  // namespace

Timeouts TimeoutsFromEnvironment(std::string_view prefix) {
    return {FromEnvironment(prefix, "_CONNECT_MS", kDefaultTimeouts.connect),
            FromEnvironment(prefix, "_REPLY_MS", kDefaultTimeouts.reply),
            FromEnvironment(prefix, "_CALL_MS", kDefaultTimeouts.call)};
}

}  // namespace corvane::net
