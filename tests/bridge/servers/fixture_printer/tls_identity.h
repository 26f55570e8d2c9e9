// The fixture printer's TLS server identity: a key and certificate read from
// PEM files, or made at start (P-256, self-signed for "localhost" and
// 127.0.0.1, valid for a day).
#pragma once

#include <memory>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace fixture_printer {

class TlsIdentity {
public:
    // Empty paths: a fresh self-signed certificate. Without
    // `sessionTickets`, no TLS 1.3 session tickets follow the handshake.
    // Null with `error` set when the files cannot be used.
    static std::unique_ptr<TlsIdentity> Make(const std::string& certificateFile, const std::string& keyFile,
                                             bool sessionTickets, std::string& error);
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    SSL_CTX* Context() const { return context_; }

private:
    explicit TlsIdentity(SSL_CTX* context) : context_(context) {}
    SSL_CTX* context_;
};

}  // namespace fixture_printer
