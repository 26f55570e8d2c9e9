// Where a printer is: what the address given to INIT_connectToServer means,
// and the addresses of a CUPS server's queues. Public: the tools read
// addresses as the bridge does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/endpoint.h"

namespace ippbridge::net {

struct PrinterAddress {
    std::string host;  // without brackets, e.g. "::1" or "printer.local"
    uint16_t port = 631;
    std::string path = "/ipp/print";  // resource path of the printer (or "/" for a CUPS server)
    bool pathGiven = false;           // true when the address named a path (an ipp:// URI with a path)
    bool tls = false;                 // spoken to over TLS from the start (ipps:// or https://)

    // "ipp://host:port/path" ("ipps://" over TLS), with an IPv6 host bracketed.
    std::string Uri() const;
    // The Host header value: "host:port", an IPv6 host bracketed (net::HostPort).
    std::string HostHeader() const;
    // The server as the network layer reaches it.
    corvane::net::Endpoint Server() const { return {host, port, tls}; }
};

// Accepts "host", "host:port", "[v6]", "[v6]:port", "ipp://host[:port][/path]"
// (also "http://"), and over TLS "ipps://host[:port][/path]" (also "https://").
// Empty, malformed, or port 0 / above 65535: nullopt.
// (Added notes:) schemes are matched without regard to case; a bare IPv6
// literal ("fe80::1", two colons or more) is taken as a host without a port,
// but only outside a URI; an IPv6 zone ("[fe80::1%eth0]") is kept in `host`.
// Refused as well: white space or control characters anywhere, other schemes
// (lpd://, ...), user information ("user@"), a fragment ("#"), a
// path without a scheme ("printer/ipp"), host names with other characters than
// letters, digits, '-', '.', '_'. A path after a scheme's authority is taken
// as it is (a query included); "ipp://host/" gives path "/".
std::optional<PrinterAddress> ParsePrinterAddress(std::string_view text);

// True when the address names a server: a URI whose path is empty or "/".
// (An address without any path may be a server or a printer at /ipp/print.)
bool NamesServer(const PrinterAddress& address);

// The resource path of a CUPS queue, "/printers/<name>": the name as one
// path segment, every byte but the unreserved ones (RFC 3986: ASCII letters,
// digits, "-._~") percent-encoded, so that a name cannot add segments, a
// query or white space to the path; "." and ".." are encoded whole, as they
// would name another segment.
std::string QueuePath(std::string_view queueName);

// The URI of the queue `queueName` on the CUPS server at `serverAddress`
// ("localhost:631" → "ipp://localhost:631/printers/<name>", TLS kept); none
// when the address is not one or names a printer's own path.
std::optional<std::string> QueueUri(std::string_view serverAddress, std::string_view queueName);

}  // namespace ippbridge::net
