// The platform's sockets as every network library of ours starts and reads
// them; one implementation per platform (src/posix, src/win32).
#pragma once

#include <chrono>
#include <cstdint>

#include "net/result.h"

namespace corvane::net {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, rounded up, at least 0 and at most
// INT32_MAX: a wait of that long does not end before the deadline.
int MillisecondsLeft(Clock::time_point deadline);

// Makes the sockets usable, once per process (Winsock 2.2 on Windows, left
// running until the process ends; nothing to do elsewhere). False when they
// cannot be started.
bool StartSockets();

// The result of a socket error (errno, or WSAGetLastError on Windows):
//
// | Error                                               | Result           |
// |-----------------------------------------------------|------------------|
// | network or host unreachable, network or host down   | HostUnreachable  |
// | timed out                                           | Timeout          |
// | anything else (refused, reset, aborted, broken ...) | ConnectionFailed |
[[nodiscard]] Result ResultOfSocketError(int error);

}  // namespace corvane::net
