#include <cstdint>

#include "net/socket_basics.h"

namespace corvane::net {

// Rounded up: a wait rounded down would end just before the deadline and the
// caller, finding it not yet passed, would poll again with no wait at all
// until it is.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return left > INT32_MAX ? INT32_MAX : static_cast<int>(left);
}

}  // namespace corvane::net
