// Winsock2 behind socket_basics.h.
#include "net/socket_basics.h"

#include <winsock2.h>

#include <mutex>

namespace corvane::net {

bool StartSockets() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        WSADATA data;
        started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return started;
}

Result ResultOfSocketError(int error) {
    switch (error) {
        case WSAENETUNREACH:
        case WSAEHOSTUNREACH:
        case WSAENETDOWN:
        case WSAEHOSTDOWN:
            return Result::HostUnreachable;
        case WSAETIMEDOUT:
            return Result::Timeout;
        default:  // WSAECONNREFUSED, WSAECONNRESET (on a datagram socket: an ICMP refusal), ...
            return Result::ConnectionFailed;
    }
}

}  // namespace corvane::net
