// TLS over a connected stream: the secured stream is a Stream itself, so the
// HTTP client speaks through it unchanged. One backend, chosen by the CMake
// option VEZAVODI_TLS_BACKEND (src/tls/openssl, src/tls/schannel: Schannel on
// Windows, OpenSSL elsewhere by default); TLS 1.2 at least, the host name sent
// (SNI) and checked. Every call returns a Result (net/result.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/result.h"
#include "net/tcp_stream.h"

namespace corvane::net::tls {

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

// The system's check of a server's certificate, made when it is called.
using SystemCheckOnDemand = std::function<SystemCheck()>;

// A connection StartTls secured. The server's certificate is checked by the
// system only when asked for (Peer): one that matches the server's pin needs
// no check (trust_decision.h), so the trust store is not searched for it.
class SecureStream : public Stream {
public:
    // "AB:CD:..." of the server's certificate (FingerprintText).
    virtual const std::string& Fingerprint() const = 0;
    // The server's certificate with the system's check of it, made at the first call.
    virtual const PeerCertificate& Peer() = 0;
};

// Performs the TLS handshake over `transport` with `host` (a name or an IP
// address), bounded by `deadline`; on Result::Ok `secured` carries the connection.
// A server that does not speak TLS (1.2 or later): Result::ProtocolError; one that
// closes or resets: Result::ConnectionFailed; time up: Result::Timeout.
[[nodiscard]] Result StartTls(std::unique_ptr<Stream> transport, const std::string& host,
                              Clock::time_point deadline, std::unique_ptr<SecureStream>& secured);

// The same with the certificate checked at once, into `peer`.
[[nodiscard]] Result StartTls(std::unique_ptr<Stream> transport, const std::string& host,
                              Clock::time_point deadline, std::unique_ptr<Stream>& secured,
                              PeerCertificate& peer);

// "AB:CD:..." of the SHA-256 of a DER certificate; empty when it cannot be computed.
std::string FingerprintText(std::string_view derCertificate);

}  // namespace corvane::net::tls
