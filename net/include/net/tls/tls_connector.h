// Connections to servers spoken to over TLS: TCP, the handshake, and the
// server's certificate judged by the system and the server's pin.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/http_client.h"
#include "net/tls/tls_stream.h"

namespace corvane::net::tls {

// TCP to `host` and `port` and the TLS handshake, both by `deadline`; the
// certificate is reported in `peer`, not judged.
[[nodiscard]] Result ConnectTls(const std::string& host, uint16_t port, Clock::time_point deadline,
                                std::unique_ptr<Stream>& secured, PeerCertificate& peer);
// The same with the certificate checked only when asked for (SecureStream::Peer).
[[nodiscard]] Result ConnectTls(const std::string& host, uint16_t port, Clock::time_point deadline,
                                std::unique_ptr<SecureStream>& secured);

// A connector for HttpClient: ConnectTls, then the certificate judged against
// the server's (HostPort) pin in the pins' folder (PinStore::DefaultFolder)
// (trust_decision.h), the pin first: the system checks the certificate only
// when it differs from the pin or there is none. Refused when the system does not trust it and it
// differs from the pin (Result::CertificateChanged), or has no pin and fails the
// system's check for more than being self-signed (Result::CertificateUntrusted);
// Result::SystemError when a pin to be written cannot be.
Connector TlsConnector(std::string host, uint16_t port);

}  // namespace corvane::net::tls
