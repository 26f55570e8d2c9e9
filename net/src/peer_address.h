// The peer's socket address: resolving it, and whether a datagram's sender
// is it. Included after the platform's socket headers (POSIX or Winsock),
// which both declare the resolver and the socket address types used here.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace corvane::net {

inline bool SamePeer(const sockaddr_storage& a, const sockaddr_storage& b) {
    if (a.ss_family != b.ss_family) return false;
    if (a.ss_family == AF_INET) {
        const auto& x = reinterpret_cast<const sockaddr_in&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in&>(b);
        return x.sin_port == y.sin_port && std::memcmp(&x.sin_addr, &y.sin_addr, sizeof x.sin_addr) == 0;
    }
    if (a.ss_family == AF_INET6) {
        const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in6&>(b);
        return x.sin6_port == y.sin6_port && std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof x.sin6_addr) == 0;
    }
    return false;
}

// The first address `host` resolves to (IPv4 or IPv6) with `port`; false
// when it does not resolve.
inline bool ResolvePeer(const std::string& host, uint16_t port, sockaddr_storage& peer, int& length) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) return false;
    peer = sockaddr_storage{};
    std::memcpy(&peer, found->ai_addr, found->ai_addrlen);
    length = static_cast<int>(found->ai_addrlen);
    ::freeaddrinfo(found);
    return true;
}

}  // namespace corvane::net
