/*
 * Reads the connect, reply and call limits from the environment, each falling back to its own
 * default.
 */
#include "timeouts.h"

#include <cstdlib>

namespace ippbridge::net {
namespace {

constexpr long kMaxMilliseconds = 600000;

std::chrono::milliseconds FromEnvironment(const char* name, std::chrono::milliseconds fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "3000ms" stops at 'm' and gives the fallback. Overflow does
    // too, as strtol then returns an extreme value.
    if (*end != '\0' || value < 1 || value > kMaxMilliseconds) return fallback;
    return std::chrono::milliseconds(value);
}

}  // namespace

Timeouts TimeoutsInForce() {
    return {FromEnvironment("VEZAVODI_IPP_CONNECT_MS", kDefaultTimeouts.connect),
            FromEnvironment("VEZAVODI_IPP_REPLY_MS", kDefaultTimeouts.reply),
            FromEnvironment("VEZAVODI_IPP_CALL_MS", kDefaultTimeouts.call)};
}

}  // namespace ippbridge::net
