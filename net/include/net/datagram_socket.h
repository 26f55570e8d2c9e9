// A UDP socket bound to one peer; one implementation per platform
// (src/posix/datagram_socket.cpp, src/win32/datagram_socket.cpp). Calls
// return a Result (net/result.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/socket_basics.h"

namespace corvane::net {

// | Failure                                                       | Result           |
// |---------------------------------------------------------------|------------------|
// | host name does not resolve                                    | HostNotFound     |
// | no route (ENETUNREACH/EHOSTUNREACH/... or WSAE...)            | HostUnreachable  |
// | nobody at the port (an ICMP port unreachable was reported), | ConnectionFailed |
// |   or the socket could not be made                             |                  |
// | nothing from the peer before the deadline                    | Timeout          |

class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;
    // Sends one datagram to the peer.
    [[nodiscard]] virtual Result Send(std::string_view datagram) = 0;
    // Waits until `deadline` for a datagram from the peer's address and
    // port; datagrams from anywhere else are dropped unread. `datagram` is
    // the socket's own buffer, valid until the next Receive.
    [[nodiscard]] virtual Result Receive(std::string_view& datagram, Clock::time_point deadline) = 0;
};

// Bytes a socket receives into: any UDP payload (longer datagrams are cut,
// and then fail to decode). Allocated once per socket, never cleared.
inline constexpr std::size_t kReceiveBufferSize = 65536;

// Resolves `host` (IPv4 or IPv6; the first address found) and opens a socket
// for the peer at `port`.
[[nodiscard]] Result OpenDatagramSocket(const std::string& host, uint16_t port,
                                        std::unique_ptr<DatagramSocket>& socket);

}  // namespace corvane::net
