// TLS through OpenSSL: the connection's bytes go through memory buffers that
// this stream moves to and from the underlying stream, so every wait is the
// underlying stream's, bounded by the caller's deadline.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "net/tls/tls_stream.h"
#include "src/tls/openssl/system_trust.h"

namespace corvane::net::tls {
namespace {

constexpr std::size_t kChunk = 16 * 1024;
// Handshake messages (TLS 1.3 tickets, key updates) read by Stale() before
// it decides that the connection carries something unasked.
constexpr int kMaxStaleDrains = 8;

// The key-exchange groups the client offers, in its order of preference. Its
// key share goes with the first, so the fast ones lead rather than whatever
// the machine's configuration puts first (OpenSSL 3.0 computes P-384 and
// P-521 with generic code). All are of 128 bits of security or more, the
// groups of OpenSSL's own default list but its finite-field ones and X448.
constexpr char kGroups[] = "X25519:P-256:P-384:P-521";

// Lets the handshake go on without building and judging the server's chain.
int LeaveChainForLater(X509_STORE_CTX* /*chain*/, void* /*unused*/) {
    return 1;
}

// One context for every connection (OpenSSL contexts are thread-safe once set
// up; made once, by whichever thread comes first), freed with the library: a
// library using it is loaded and unloaded at run time, and each load would
// otherwise leave the system's trust store behind. The system's trust store
// is added when a chain is first judged, not when the context is made: a load
// whose servers all match their pins never looks for it.
class ClientContext {
public:
    static ClientContext& Get() {
        static ClientContext context;
        return context;
    }

    SSL_CTX* Ssl() const { return context_.get(); }

    // The trust store chains are judged with, holding the system's certificates.
    X509_STORE* TrustStore() {
        std::call_once(systemTrustAdded_, [this] { AddSystemTrust(context_.get()); });
        return SSL_CTX_get_cert_store(context_.get());
    }

private:
    ClientContext() : context_(Make(), &SSL_CTX_free) {}

    static SSL_CTX* Make() {
        SSL_CTX* made = SSL_CTX_new(TLS_client_method());
        if (made == nullptr) return nullptr;
        SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
        // A writable copy: OpenSSL's macro casts its argument to char*.
        char groups[sizeof kGroups];
        std::memcpy(groups, kGroups, sizeof kGroups);
        SSL_CTX_set1_groups_list(made, groups);  // on failure, the configuration's stand
        // The chain is judged after the handshake, and only when asked for
        // (VerifyChain), not while it runs nor by aborting it.
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        SSL_CTX_set_cert_verify_callback(made, LeaveChainForLater, nullptr);
        return made;
    }

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
    std::once_flag systemTrustAdded_;
};

bool IsAddress(const std::string& host) {
    X509_VERIFY_PARAM* probe = X509_VERIFY_PARAM_new();
    const bool address = probe != nullptr && X509_VERIFY_PARAM_set1_ip_asc(probe, host.c_str()) == 1;
    X509_VERIFY_PARAM_free(probe);
    return address;
}

std::string CertificateDer(X509* certificate) {
    const int size = i2d_X509(certificate, nullptr);
    if (size <= 0) return "";
    std::string der(static_cast<std::size_t>(size), '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(certificate, &out);
    return der;
}

// Whether `certificate` names itself as its issuer and is signed by its own key.
bool IsSelfSigned(X509* certificate) {
    EVP_PKEY* key = X509_get0_pubkey(certificate);
    return key != nullptr &&
           X509_NAME_cmp(X509_get_subject_name(certificate), X509_get_issuer_name(certificate)) == 0 &&
           X509_verify(certificate, key) == 1;
}

// The system's verdict on the chain the server of `ssl` sent, reached as the
// handshake itself would: the context's trust store, the "ssl_server"
// purpose, the connection's security level and verification settings (the
// host name or address).
long VerifyChain(SSL* ssl) {
    STACK_OF(X509)* chain = SSL_get_peer_cert_chain(ssl);
    X509* leaf = chain != nullptr && sk_X509_num(chain) > 0 ? sk_X509_value(chain, 0) : nullptr;
    X509_STORE_CTX* verify = X509_STORE_CTX_new();
    long result = X509_V_ERR_UNSPECIFIED;
    if (verify != nullptr && leaf != nullptr &&
        X509_STORE_CTX_init(verify, ClientContext::Get().TrustStore(), leaf, chain) == 1 &&
        X509_STORE_CTX_set_ex_data(verify, SSL_get_ex_data_X509_STORE_CTX_idx(), ssl) == 1) {
        X509_VERIFY_PARAM* settings = X509_STORE_CTX_get0_param(verify);
        X509_VERIFY_PARAM_set_auth_level(settings, SSL_get_security_level(ssl));
        X509_STORE_CTX_set_default(verify, "ssl_server");
        X509_VERIFY_PARAM_set1(settings, SSL_get0_param(ssl));
        const bool verified = X509_verify_cert(verify) == 1;
        result = X509_STORE_CTX_get_error(verify);
        // A failure that names no reason is a failure still.
        if (!verified && result == X509_V_OK) result = X509_V_ERR_UNSPECIFIED;
    }
    X509_STORE_CTX_free(verify);
    ERR_clear_error();
    return result;
}

class OpenSslStream final : public SecureStream {
public:
    OpenSslStream(std::unique_ptr<Stream> transport, SSL* ssl)
        : transport_(std::move(transport)), ssl_(ssl) {}
    ~OpenSslStream() override { SSL_free(ssl_); }
    OpenSslStream(const OpenSslStream&) = delete;
    OpenSslStream& operator=(const OpenSslStream&) = delete;

    // The handshake, and the fingerprint of the certificate the server sent.
    Result Handshake(Clock::time_point deadline) {
        for (;;) {
            ERR_clear_error();
            const int done = SSL_do_handshake(ssl_);
            if (done == 1) break;
            const Result code = Continue(SSL_get_error(ssl_, done), deadline);
            if (code != Result::Ok) return code;
        }
        if (const Result code = Flush(deadline); code != Result::Ok) return code;
        X509* certificate = SSL_get_peer_certificate(ssl_);
        if (certificate == nullptr) return Result::ProtocolError;
        peer_.fingerprint = FingerprintText(CertificateDer(certificate));
        X509_free(certificate);
        return peer_.fingerprint.empty() ? Result::SystemError : Result::Ok;
    }

    const std::string& Fingerprint() const override { return peer_.fingerprint; }

    const PeerCertificate& Peer() override {
        if (!checked_) {
            CheckBySystem();
            checked_ = true;
        }
        return peer_;
    }

    Result Send(const char* data, std::size_t size, Clock::time_point deadline) override {
        std::size_t sent = 0;
        while (sent < size) {
            ERR_clear_error();
            const std::size_t piece = std::min(size - sent, kChunk);
            const int written = SSL_write(ssl_, data + sent, static_cast<int>(piece));
            if (written > 0) {
                sent += static_cast<std::size_t>(written);
                continue;
            }
            const Result code = Continue(SSL_get_error(ssl_, written), deadline);
            if (code != Result::Ok) return code;
        }
        return Flush(deadline);
    }

    Result Receive(char* buffer, std::size_t capacity, std::size_t& received,
                   Clock::time_point deadline) override {
        received = 0;
        for (;;) {
            ERR_clear_error();
            const int got = SSL_read(ssl_, buffer, static_cast<int>(std::min(capacity, kChunk)));
            if (got > 0) {
                received = static_cast<std::size_t>(got);
                return Result::Ok;
            }
            const int error = SSL_get_error(ssl_, got);
            if (error == SSL_ERROR_ZERO_RETURN) return Result::Ok;  // close_notify: the end
            const Result code = Continue(error, deadline);
            // Closed between records without close_notify: the end as well
            // (the HTTP layer tells a whole reply from a cut one).
            if (code == Result::ConnectionFailed && closedBetweenRecords_) return Result::Ok;
            if (code != Result::Ok) return code;
        }
    }

    // Stale when the peer closed or sent application data unasked; handshake
    // messages that arrived (session tickets) are read and leave it usable.
    bool Stale() override {
        if (SSL_pending(ssl_) > 0) return true;
        for (int drains = 0; drains < kMaxStaleDrains; ++drains) {
            if (!transport_->Stale()) return false;
            char bytes[kChunk];
            std::size_t got = 0;
            if (transport_->Receive(bytes, sizeof bytes, got, Clock::now()) != Result::Ok || got == 0)
                return true;
            BIO_write(SSL_get_rbio(ssl_), bytes, static_cast<int>(got));
            ERR_clear_error();
            char probe = 0;
            const int read = SSL_read(ssl_, &probe, 1);
            if (read > 0 || SSL_get_error(ssl_, read) != SSL_ERROR_WANT_READ) return true;
        }
        return true;
    }

private:
    void CheckBySystem() {
        const long result = VerifyChain(ssl_);
        if (result == X509_V_OK) {
            peer_.check = SystemCheck::Trusted;
            return;
        }
        X509* certificate = SSL_get_peer_certificate(ssl_);
        peer_.check = certificate != nullptr && IsSelfSigned(certificate) ? SystemCheck::SelfSigned
                                                                          : SystemCheck::Failed;
        peer_.problem = X509_verify_cert_error_string(result);
        X509_free(certificate);
    }

    // Writes what OpenSSL has queued to the underlying stream.
    Result Flush(Clock::time_point deadline) {
        BIO* out = SSL_get_wbio(ssl_);
        char bytes[kChunk];
        int pending = 0;
        while ((pending = BIO_read(out, bytes, sizeof bytes)) > 0) {
            const Result code = transport_->Send(bytes, static_cast<std::size_t>(pending), deadline);
            if (code != Result::Ok) return code;
        }
        return Result::Ok;
    }

    // Moves bytes as OpenSSL's `error` asks: queued output out, and for
    // WANT_READ the next bytes from the peer in.
    Result Continue(int error, Clock::time_point deadline) {
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            static_cast<void>(Flush(deadline));  // an alert, when there is one, tells the peer why
            return error == SSL_ERROR_SSL ? Result::ProtocolError : Result::ConnectionFailed;
        }
        if (const Result code = Flush(deadline); code != Result::Ok) return code;
        if (error == SSL_ERROR_WANT_WRITE) return Result::Ok;
        char bytes[kChunk];
        std::size_t got = 0;
        if (const Result code = transport_->Receive(bytes, sizeof bytes, got, deadline); code != Result::Ok) {
            return code;
        }
        if (got == 0) {
            closedBetweenRecords_ = SSL_is_init_finished(ssl_) && BIO_ctrl_pending(SSL_get_rbio(ssl_)) == 0;
            return Result::ConnectionFailed;
        }
        BIO_write(SSL_get_rbio(ssl_), bytes, static_cast<int>(got));
        return Result::Ok;
    }

    std::unique_ptr<Stream> transport_;
    SSL* ssl_;
    bool closedBetweenRecords_ = false;
    PeerCertificate peer_;
    bool checked_ = false;
};

}  // namespace

Result StartTls(std::unique_ptr<Stream> transport, const std::string& host, Clock::time_point deadline,
                std::unique_ptr<SecureStream>& secured) {
    SSL_CTX* context = ClientContext::Get().Ssl();
    SSL* ssl = context != nullptr ? SSL_new(context) : nullptr;
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    if (ssl == nullptr || in == nullptr || out == nullptr) {
        SSL_free(ssl);
        BIO_free(in);
        BIO_free(out);
        return Result::SystemError;
    }
    SSL_set_bio(ssl, in, out);
    SSL_set_connect_state(ssl);
    const bool address = IsAddress(host);
    if (!address) SSL_set_tlsext_host_name(ssl, host.c_str());
    X509_VERIFY_PARAM* verify = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(verify, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (address ? X509_VERIFY_PARAM_set1_ip_asc(verify, host.c_str()) != 1
                : SSL_set1_host(ssl, host.c_str()) != 1) {
        SSL_free(ssl);
        return Result::SystemError;
    }
    auto stream = std::make_unique<OpenSslStream>(std::move(transport), ssl);
    if (const Result code = stream->Handshake(deadline); code != Result::Ok) return code;
    secured = std::move(stream);
    return Result::Ok;
}

}  // namespace corvane::net::tls
