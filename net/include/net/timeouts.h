// How long our network libraries wait on a peer: one set of limits and one
// way to adjust them, shared by every network library of ours and the tools.
//
// | Limit   | Default | Bounds                                                    |
// |---------|---------|-----------------------------------------------------------|
// | connect |  3 s    | name resolution and the handshake of one connection       |
// | reply   | 10 s    | one reply, counted from its request's send                |
// | call    | 15 s    | one entry point: every resolution, connection, request,   |
// |         |         | resend and reply it makes, and its wait for the line      |
//
// Each library names its own environment variables (PREFIX_CONNECT_MS,
// PREFIX_REPLY_MS, PREFIX_CALL_MS: milliseconds, 1 to 600000; anything else
// keeps the default).
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace corvane::net {

using Clock = std::chrono::steady_clock;

struct Timeouts {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds reply;
    std::chrono::milliseconds call;
};

inline constexpr Timeouts kDefaultTimeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(10000),
                                           std::chrono::milliseconds(15000)};

// The defaults, each replaced by `prefix`_CONNECT_MS, `prefix`_REPLY_MS or
// `prefix`_CALL_MS from the environment when that holds a valid value.
Timeouts TimeoutsFromEnvironment(std::string_view prefix);

// Every limit the same (tests that want one short limit).
constexpr Timeouts UniformTimeouts(std::chrono::milliseconds limit) {
    return {limit, limit, limit};
}

// A limit in whole seconds, rounded up (a handle's TimeOut).
constexpr int32_t WholeSeconds(std::chrono::milliseconds limit) {
    return static_cast<int32_t>((limit.count() + 999) / 1000);
}

// The earlier of `deadline` and `limit` from now.
inline Clock::time_point Within(Clock::time_point deadline, std::chrono::milliseconds limit) {
    const Clock::time_point bound = Clock::now() + limit;
    return bound < deadline ? bound : deadline;
}

}  // namespace corvane::net
