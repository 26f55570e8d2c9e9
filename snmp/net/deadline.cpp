/*
 * Turns a deadline into whole milliseconds left, rounded down: 0 once passed, and capped to fit an
 * int.
 */
#include "datagram_socket.h"

namespace snmpbridge::net {

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

}  // namespace snmpbridge::net
