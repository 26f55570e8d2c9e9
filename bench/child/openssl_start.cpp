// A new process's first OpenSSL client context, as the IPP bridge makes one
// at its first TLS connection (the library's start, its configuration file,
// the context's ciphers and groups), and nothing else
// ("ChildProcess/openssl_start"). It links only OpenSSL.
//
// Exit code 0 when the context was made.
#include <openssl/ssl.h>

int main() {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (context == nullptr) return 1;
    SSL_CTX_free(context);
    return 0;
}
