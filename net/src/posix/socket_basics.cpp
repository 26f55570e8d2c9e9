// POSIX sockets behind socket_basics.h.
#include "net/socket_basics.h"

#include <cerrno>

namespace corvane::net {

bool StartSockets() {
    return true;
}

Result ResultOfSocketError(int error) {
    switch (error) {
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
        case EHOSTDOWN:
            return Result::HostUnreachable;
        case ETIMEDOUT:
            return Result::Timeout;
        default:  // ECONNREFUSED (a TCP port, or an ICMP reply to a datagram), ECONNRESET, EPIPE, ...
            return Result::ConnectionFailed;
    }
}

}  // namespace corvane::net
