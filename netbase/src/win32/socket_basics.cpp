// Winsock2 behind socket_basics.h.
#include "netbase/socket_basics.h"

#include <winsock2.h>

#include <mutex>

#include "corvane/result_codes.h"

namespace corvane::net {

// Runs WSAStartup once per process, even with several threads calling at the same time. A failed
// start is remembered, not retried: later calls return the same false.
bool StartSockets() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        WSADATA data;
        started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return started;
}

int32_t ResultOfSocketError(int error) {
    switch (error) {
        case WSAENETUNREACH:
        case WSAEHOSTUNREACH:
        case WSAENETDOWN:
        case WSAEHOSTDOWN:
            return kHostUnreachable;
        case WSAETIMEDOUT:
            return kTimeout;
        // Codes not listed above land here, so a new error reads as a failed connection.
        default:  // WSAECONNREFUSED, WSAECONNRESET (on a datagram socket: an ICMP refusal), ...
            return kConnectionFailed;
    }
}

}  // namespace corvane::net
