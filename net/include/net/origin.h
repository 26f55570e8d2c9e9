// The server the user named: the only one a user's stored credentials go to.
//
// The origin is the host (compared without letter case, as written: a name
// and its address are two origins) and the port of the address the user
// gave, with its channel: plain HTTP (ipp://, http://) or TLS (ipps://,
// https://). A client covered by the origin speaks to that host and port over the
// origin's channel, or over TLS when the origin is plain (its upgrade after a
// 426, or an https:// URI on the same port: the same listener, encrypted).
// Never the other way: an origin named over TLS never gives its credentials
// to a plain client. Anything else a printer's reply names (another port,
// another host) gets no credentials.
#pragma once

#include <cstdint>
#include <string>

#include "net/endpoint.h"
#include "net/http_client.h"

namespace corvane::net {

class Origin {
public:
    explicit Origin(const Endpoint& named);

    // Whether a client of `target` speaks to this origin.
    bool Covers(const Endpoint& target) const;

    // The login stored for the origin's host (the credential store's IPP
    // login of that host), for a client of `target`:
    // an empty source when the origin does not cover it.
    CredentialSource CredentialsFor(const Endpoint& target) const;

private:
    std::string host_;
    uint16_t port_;
    bool tls_;
};

}  // namespace corvane::net
