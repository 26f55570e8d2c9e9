// How long the bridge waits on a printer, in one place.
//
// | Limit   | Default | Bounds                                                    |
// |---------|---------|-----------------------------------------------------------|
// | connect |  3 s    | name resolution and the TCP handshake of one connection   |
// | reply   | 10 s    | one reply, counted from its request's send                |
// | call    | 15 s    | one entry point: every resolution, connection, request,   |
// |         |         | resend and reply it makes, and its wait for the line      |
//
// Each default can be replaced through the environment of the process that
// loads the bridge: VEZAVODI_IPP_CONNECT_MS, VEZAVODI_IPP_REPLY_MS and
// VEZAVODI_IPP_CALL_MS (milliseconds, 1 to 600000; anything else keeps the
// default). They are read at every connect, so a connection keeps the limits
// it was made with.
#pragma once

#include <chrono>

namespace ippbridge::net {

using Clock = std::chrono::steady_clock;

struct Timeouts {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds reply;
    std::chrono::milliseconds call;
};

inline constexpr Timeouts kDefaultTimeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(10000),
                                           std::chrono::milliseconds(15000)};

// The defaults with the environment's replacements.
Timeouts TimeoutsInForce();

// Every limit the same (tests that want one short limit).
constexpr Timeouts UniformTimeouts(std::chrono::milliseconds limit) {
    return {limit, limit, limit};
}

// The earlier of `deadline` and `limit` from now.
inline Clock::time_point Within(Clock::time_point deadline, std::chrono::milliseconds limit) {
    const Clock::time_point bound = Clock::now() + limit;
    return bound < deadline ? bound : deadline;
}

}  // namespace ippbridge::net
