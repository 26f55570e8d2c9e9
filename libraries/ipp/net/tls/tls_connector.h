// Connections to servers spoken to over TLS: TCP, the handshake, and the
// server's certificate judged by the system and the server's pin.
#pragma once

#include <cstdint>
#include <memory>

#include "http_client.h"
#include "printer_address.h"
#include "tls_stream.h"

namespace ippbridge::net::tls {

// TCP to `address` and the TLS handshake, both by `deadline`; the certificate
// is reported in `peer`, not judged.
int32_t ConnectTls(const PrinterAddress& address, detail::Clock::time_point deadline,
                   std::unique_ptr<detail::Stream>& secured, PeerCertificate& peer);

// A connector for HttpClient: ConnectTls, then the certificate judged against
// the server's ("host:port") pin in the bridge's state folder
// (trust_decision.h): refused when the system does not trust it and it
// differs from the pin (kCertificateChanged), or has no pin and fails the
// system's check for more than being self-signed (kCertificateUntrusted);
// kSystemError when a pin to be written cannot be.
detail::Connector TlsConnector(const PrinterAddress& address);

}  // namespace ippbridge::net::tls
