// TLS over a connected stream: the secured stream is a Stream itself, so the
// HTTP client speaks through it unchanged. OpenSSL on Linux, Schannel on
// Windows; TLS 1.2 at least, the host name sent (SNI) and checked. Every call
// returns a transport result code of ipp_transport.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tcp_stream.h"

namespace ippbridge::net::tls {

// What the system's own check says of a server's certificate.
enum class SystemCheck {
    Trusted,     // chains to a root the system trusts, valid now, issued for the host
    SelfSigned,  // not trusted, and its own issuer: a printer's own certificate, judged by its pin
                 // alone (its names and dates are the server's own word)
    Failed,      // anything else: expired, issued for another name, by an issuer the system does not trust
};

// What the handshake learnt of the server's certificate.
struct PeerCertificate {
    std::string fingerprint;  // SHA-256 of the certificate (DER), "AB:CD:..." (FingerprintText)
    SystemCheck check = SystemCheck::Failed;
    std::string problem;  // why the system does not trust it, as the system says (empty when Trusted)
};

// Performs the TLS handshake over `transport` with `host` (a name or an IP
// address), bounded by `deadline`; on kOk `secured` carries the connection.
// A server that does not speak TLS (1.2 or later): kProtocolError; one that
// closes or resets: kConnectionFailed; time up: kTimeout.
int32_t StartTls(std::unique_ptr<detail::Stream> transport, const std::string& host,
                 detail::Clock::time_point deadline, std::unique_ptr<detail::Stream>& secured,
                 PeerCertificate& peer);

// "AB:CD:..." of the SHA-256 of a DER certificate; empty when it cannot be computed.
std::string FingerprintText(std::string_view derCertificate);

}  // namespace ippbridge::net::tls
