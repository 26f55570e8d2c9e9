/*
 * Builds the server-side TLS context that a TlsIdentity owns, loaded with either a certificate
 * made in memory or one read from PEM files. Make creates the context, applies the protocol and
 * ticket settings, then hands it to SelfSigned or FromFiles, which fill it or set the error text.
 * Until both steps succeed a local owner holds the context, so a failure frees it and yields null.
 */
#include "tls_identity.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace fixture_printer {
namespace {

constexpr long kValidSeconds = 24 * 3600;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};

// Takes the oldest entry off this thread's OpenSSL error queue, so call it straight after the
// failure it is to describe. Later entries of the same failure stay queued.
std::string OpenSslError(const std::string& what) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return what + ": " + text;
}

// The certificate is passed as both issuer and subject, which fits only a self-signed one.
// X509_add_ext stores a copy, so the extension made here is freed whether or not adding it worked.
bool AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

bool SelfSigned(SSL_CTX* context, std::string& error) {
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertificateFree> certificate(X509_new());
    if (!key || !certificate) {
        error = OpenSslError("cannot make a key");
        return false;
    }
    X509* c = certificate.get();
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions such
    // as the alternative names below.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), static_cast<long>(time(nullptr)));
    // Starts a minute in the past, so a client whose clock runs slightly behind does not find the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(c), -60);
    X509_gmtime_adj(X509_getm_notAfter(c), kValidSeconds);
    X509_set_pubkey(c, key.get());
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(c, name);
    // Signing must follow every change to the certificate, since the signature covers them all.
    // The context takes its own references to certificate and key, so the local owners may release
    // theirs on return.
    if (!AddExtension(c, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1") ||
        X509_sign(c, key.get(), EVP_sha256()) == 0 || SSL_CTX_use_certificate(context, c) != 1 ||
        SSL_CTX_use_PrivateKey(context, key.get()) != 1) {
        error = OpenSslError("cannot make a certificate");
        return false;
    }
    return true;
}

bool FromFiles(SSL_CTX* context, const std::string& certificateFile, const std::string& keyFile,
               std::string& error) {
    if (SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1) {
        error = OpenSslError("cannot use the certificate " + certificateFile);
        return false;
    }
    if (SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1) {
        error = OpenSslError("cannot use the key " + keyFile);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<TlsIdentity> TlsIdentity::Make(const std::string& certificateFile, const std::string& keyFile,
                                               bool sessionTickets, std::string& error) {
    std::unique_ptr<SSL_CTX, ContextFree> context(SSL_CTX_new(TLS_server_method()));
    if (!context) {
        error = OpenSslError("cannot start TLS");
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    if (!sessionTickets) SSL_CTX_set_num_tickets(context.get(), 0);
    const bool made = certificateFile.empty() ? SelfSigned(context.get(), error)
                                              : FromFiles(context.get(), certificateFile, keyFile, error);
    if (!made) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it. After release() the
    // destructor of TlsIdentity is what frees the context.
    return std::unique_ptr<TlsIdentity>(new TlsIdentity(context.release()));
}

TlsIdentity::~TlsIdentity() {
    SSL_CTX_free(context_);
}

}  // namespace fixture_printer
