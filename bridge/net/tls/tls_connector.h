// Connections to servers spoken to over TLS: TCP, the handshake, and the
// server's certificate judged by trust on first use (pin_store.h).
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

// A connector for HttpClient: ConnectTls, then the certificate accepted when
// the system trusts it, pinned on first use for the server ("host:port") in
// the bridge's state folder, and refused when it differs from the pinned one
// (kCertificateChanged; kSystemError when a first pin cannot be written).
detail::Connector TlsConnector(const PrinterAddress& address);

}  // namespace ippbridge::net::tls
