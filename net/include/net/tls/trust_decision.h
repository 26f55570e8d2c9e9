// What a server's certificate comes to, given the pin recorded for the server
// (pin_store.h) and the system's check of it (tls_stream.h):
//
// | Pin   | System check         | Trust         | Pin written                  |
// |-------|----------------------|---------------|------------------------------|
// | none  | trusted              | SystemTrusted | this certificate             |
// | none  | self-signed          | FirstUse      | this certificate             |
// | none  | failed (expired,     | Untrusted     | nothing: refused until the   |
// |       | other name, issuer)  |               | user trusts it               |
// | same  | any                  | Pinned        | -                            |
// | other | trusted              | SystemTrusted | this one replaces it         |
// | other | self-signed, failed  | Changed       | nothing: refused             |
//
// A trusted certificate is pinned too, so that an untrusted one presented
// later at the same host and port is a change, not a first use.
#pragma once

#include <string>
#include <string_view>

#include "net/tls/pin_store.h"
#include "net/tls/tls_stream.h"

namespace corvane::net::tls {

struct Decision {
    Trust trust;
    bool record;  // the certificate becomes the server's pin
};

// `pinned`: the server's pinned fingerprint, null when there is none. The
// pin is looked at first: `check` is called only when it does not decide (no
// pin, or another certificate's).
Decision Decide(const std::string* pinned, std::string_view fingerprint, const SystemCheckOnDemand& check);
Decision Decide(const std::string* pinned, const PeerCertificate& peer);

}  // namespace corvane::net::tls
