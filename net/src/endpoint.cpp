/*
 * Builds the "host:port" text, adding brackets when the host holds a colon: "::1" and 631 give
 * "[::1]:631".
 */
#include "net/endpoint.h"

namespace corvane::net {

std::string HostPort(std::string_view host, uint16_t port) {
    std::string text;
    const bool ipv6 = host.find(':') != std::string_view::npos;
    if (ipv6) text += '[';
    text += host;
    if (ipv6) text += ']';
    return text + ":" + std::to_string(port);
}

}  // namespace corvane::net
