// A new process's first GnuTLS client session, as libcups makes one for a
// connection (the library's start, certificate credentials, a client session
// with the default priorities), and nothing else ("ChildProcess/gnutls_start").
// It links only GnuTLS.
//
// Exit code 0 when the session was made.
#include <gnutls/gnutls.h>

int main() {
    gnutls_certificate_credentials_t credentials = nullptr;
    if (gnutls_certificate_allocate_credentials(&credentials) != GNUTLS_E_SUCCESS) return 1;
    gnutls_session_t session = nullptr;
    const bool made =
        gnutls_init(&session, GNUTLS_CLIENT) == GNUTLS_E_SUCCESS &&
        gnutls_set_default_priority(session) == GNUTLS_E_SUCCESS &&
        gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials) == GNUTLS_E_SUCCESS;
    if (session != nullptr) gnutls_deinit(session);
    gnutls_certificate_free_credentials(credentials);
    return made ? 0 : 1;
}
