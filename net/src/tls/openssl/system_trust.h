// The system's trust store for the OpenSSL client context, read on demand.
#pragma once

#include <openssl/ssl.h>

namespace corvane::net::tls {

// Gives `context` the certificates the system trusts, as OpenSSL's default
// paths would (SSL_CERT_FILE and SSL_CERT_DIR where set, else OpenSSL's
// built-in file and folder), without parsing a whole bundle up front: the
// folder is searched by subject-name hash when a chain is built, so only the
// issuers a peer's chain needs are read. A file named by SSL_CERT_FILE is
// loaded as given; the built-in bundle file only when there is no hashed
// folder to search. False when nothing could be added.
bool AddSystemTrust(SSL_CTX* context);

}  // namespace corvane::net::tls
