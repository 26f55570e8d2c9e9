// The OpenSSL client's system trust store: which certificates it finds where
// (SSL_CERT_DIR's hashed folder, SSL_CERT_FILE), and that the folder is
// searched when a chain is judged rather than read when the context is made.
#include "src/tls/openssl/system_trust.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace corvane::net::tls {
namespace {

namespace fs = std::filesystem;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Context = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;

// A certificate named `subject`, holding `key`, signed by `issuerKey` in the
// name of `issuer` (itself for a root).
Certificate Issue(const char* subject, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, bool authority) {
    Certificate made(X509_new(), &X509_free);
    X509* c = made.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), authority ? 1 : 2);
    X509_gmtime_adj(X509_getm_notBefore(c), -60);
    X509_gmtime_adj(X509_getm_notAfter(c), 3600);
    X509_set_pubkey(c, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(subject), -1, -1, 0);
    X509_set_issuer_name(c, issuer != nullptr ? X509_get_subject_name(issuer) : X509_get_subject_name(c));
    if (authority) {
        X509_EXTENSION* basic =
            X509V3_EXT_conf_nid(nullptr, nullptr, NID_basic_constraints, "critical,CA:TRUE");
        X509_add_ext(c, basic, -1);
        X509_EXTENSION_free(basic);
    }
    X509_sign(c, issuerKey, EVP_sha256());
    return made;
}

// A root and a certificate it issued.
struct Authority {
    explicit Authority(const char* name)
        : key(EVP_EC_gen("P-256"), &EVP_PKEY_free),
          leafKey(EVP_EC_gen("P-256"), &EVP_PKEY_free),
          root(Issue(name, key.get(), nullptr, key.get(), true)),
          leaf(Issue("printer.test", leafKey.get(), root.get(), key.get(), false)) {}

    Key key, leafKey;
    Certificate root, leaf;
};

void WritePem(const fs::path& path, X509* certificate) {
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    PEM_write_X509(out, certificate);
    std::fclose(out);
}

// The name OpenSSL's hashed-folder lookup opens for `certificate`.
std::string HashName(X509* certificate) {
    char name[16];
    std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(certificate));
    return name;
}

// Sets or (nullopt) clears an environment variable for the test's life.
class Environment {
public:
    Environment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

class SystemTrustTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("system-trust-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "certs");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A client context given the system's trust store now.
    static Context TrustingContext() {
        Context context(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
        AddSystemTrust(context.get());
        return context;
    }

    // Whether `context`'s store takes `leaf`'s chain to a trusted root.
    static bool Trusts(SSL_CTX* context, X509* leaf) {
        X509_STORE_CTX* check = X509_STORE_CTX_new();
        X509_STORE_CTX_init(check, SSL_CTX_get_cert_store(context), leaf, nullptr);
        const bool trusted = X509_verify_cert(check) == 1;
        X509_STORE_CTX_free(check);
        return trusted;
    }

    fs::path folder_;
    Authority ours_{"Test Root"};
    Authority foreign_{"Foreign Root"};
};

TEST_F(SystemTrustTest, HashedFolderIsSearchedWhenAChainIsJudged) {
    Environment file("SSL_CERT_FILE", std::nullopt);
    Environment dir("SSL_CERT_DIR", (folder_ / "certs").string());
    // The folder holds a hashed entry of the foreign root only when the
    // context is made; ours is added afterwards and still found.
    WritePem(folder_ / "certs" / HashName(foreign_.root.get()), foreign_.root.get());
    const Context context = TrustingContext();
    WritePem(folder_ / "certs" / HashName(ours_.root.get()), ours_.root.get());
    EXPECT_TRUE(Trusts(context.get(), ours_.leaf.get()));
    EXPECT_TRUE(Trusts(context.get(), foreign_.leaf.get()));
    fs::remove(folder_ / "certs" / HashName(foreign_.root.get()));
    const Context later = TrustingContext();
    EXPECT_FALSE(Trusts(later.get(), foreign_.leaf.get()));
}

TEST_F(SystemTrustTest, NamedFileIsTrustedBesideTheFolder) {
    WritePem(folder_ / "ours.pem", ours_.root.get());
    WritePem(folder_ / "certs" / HashName(foreign_.root.get()), foreign_.root.get());
    Environment file("SSL_CERT_FILE", (folder_ / "ours.pem").string());
    Environment dir("SSL_CERT_DIR", (folder_ / "certs").string());
    const Context context = TrustingContext();
    EXPECT_TRUE(Trusts(context.get(), ours_.leaf.get()));
    EXPECT_TRUE(Trusts(context.get(), foreign_.leaf.get()));
}

TEST_F(SystemTrustTest, UnhashedOrMissingPlacesTrustNothingOfTheirs) {
    // A root under a plain name is not found by a hashed lookup, and a file
    // or folder that is not there is no failure of the context.
    WritePem(folder_ / "certs" / "ours.pem", ours_.root.get());
    for (const auto& [certFile, certDir] :
         {std::pair<std::string, std::string>{"", (folder_ / "certs").string()},
          std::pair<std::string, std::string>{(folder_ / "missing.pem").string(),
                                              (folder_ / "missing").string()}}) {
        Environment file("SSL_CERT_FILE", certFile.empty() ? std::nullopt : std::optional(certFile));
        Environment dir("SSL_CERT_DIR", certDir);
        const Context context = TrustingContext();
        EXPECT_FALSE(Trusts(context.get(), ours_.leaf.get())) << certFile << " " << certDir;
    }
}

}  // namespace
}  // namespace corvane::net::tls
