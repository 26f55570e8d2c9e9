// POSIX sockets behind socket_basics.h.
#include "netbase/socket_basics.h"

#include <cerrno>

#include "corvane/result_codes.h"

namespace corvane::net {

bool StartSockets() {
    return true;
}

int32_t ResultOfSocketError(int error) {
    switch (error) {
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
        case EHOSTDOWN:
            return kHostUnreachable;
        case ETIMEDOUT:
            return kTimeout;
        default:  // ECONNREFUSED (a TCP port, or an ICMP reply to a datagram), ECONNRESET, EPIPE, ...
            return kConnectionFailed;
    }
}

}  // namespace corvane::net
