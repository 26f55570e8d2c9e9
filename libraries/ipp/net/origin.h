// The server the user named: the only one a user's stored credentials go to.
//
// The origin is the host (compared without letter case, as written: a name
// and its address are two origins) and the port of the printer's address,
// with its channel: ipp:// and http:// are plain HTTP, ipps:// and https://
// TLS. A client covered by the origin speaks to that host and port over the
// origin's channel, or over TLS when the origin is plain (its upgrade after a
// 426, or an https:// URI on the same port: the same listener, encrypted).
// Never the other way: an origin named over TLS never gives its credentials
// to a plain client. Anything else a printer's reply names (another port,
// another host) gets no credentials.
#pragma once

#include <cstdint>
#include <string>

#include "http_client.h"
#include "printer_address.h"

namespace ippbridge::net {

class Origin {
public:
    explicit Origin(const PrinterAddress& named);

    // Whether a client of `target` speaks to this origin.
    bool Covers(const PrinterAddress& target) const;

    // The IPP login stored for the origin's host, for a client of `target`:
    // an empty source when the origin does not cover it.
    detail::CredentialSource CredentialsFor(const PrinterAddress& target) const;

private:
    std::string host_;
    uint16_t port_;
    bool tls_;
};

}  // namespace ippbridge::net
