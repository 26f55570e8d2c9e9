// A UDP socket bound to one agent; one implementation per platform
// (posix/datagram_socket.cpp, win32/datagram_socket.cpp). Calls return the
// communication library's result codes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "corvane/result_codes.h"

namespace snmpbridge::net {

using Clock = std::chrono::steady_clock;

// | Failure                                                       | Code |
// |---------------------------------------------------------------|------|
// | host name does not resolve                                    |   -7 |
// | no route (ENETUNREACH/EHOSTUNREACH/... or WSAE...)            |   -8 |
// | no agent at the port (an ICMP port unreachable was reported), |   -9 |
// |   or the socket could not be made                             |      |
// | nothing from the agent before the deadline                    | -102 |
using corvane::kConnectionFailed;
using corvane::kHostNotFound;
using corvane::kHostUnreachable;
using corvane::kOk;
using corvane::kTimeout;

class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;
    // Sends one datagram to the agent.
    virtual int32_t Send(std::string_view datagram) = 0;
    // Waits until `deadline` for a datagram from the agent's address and
    // port; datagrams from anywhere else are dropped unread. `datagram` is
    // the socket's own buffer, valid until the next Receive.
    virtual int32_t Receive(std::string_view& datagram, Clock::time_point deadline) = 0;
};

// Bytes a socket receives into: any UDP payload (longer datagrams are cut,
// and then fail to decode). Allocated once per socket, never cleared.
inline constexpr std::size_t kReceiveBufferSize = 65536;

// Resolves `host` (IPv4 or IPv6; the first address found) and opens a socket
// for the agent at `port`.
int32_t OpenDatagramSocket(const std::string& host, uint16_t port, std::unique_ptr<DatagramSocket>& socket);

}  // namespace snmpbridge::net
