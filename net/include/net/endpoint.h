// A server as the network layer reaches it: its host, its port, and whether
// it is spoken to over TLS from the start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::net {

struct Endpoint {
    std::string host;  // without brackets, e.g. "::1" or "printer.local"
    uint16_t port = 0;
    bool tls = false;
};

// "host:port" with an IPv6 host (one holding a colon) bracketed: the Host
// header of an HTTP request, and the server a certificate pin belongs to.
std::string HostPort(std::string_view host, uint16_t port);

}  // namespace corvane::net
