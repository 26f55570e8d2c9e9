// The bridge's transport against a loopback server of the test's own that
// speaks plain HTTP and TLS on one port (as a CUPS server does): plain
// requests get 426 Upgrade Required, and over TLS a login is asked with
// Basic. The server decrypts and records what arrives, so the test sees that
// the request moved to TLS and that the password went only there.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http_replies.h"
#include "loopback_socket.h"
#include "net/tls/pin_store.h"
#include "security/credential_store.h"
#include "transport/ipp_transport.h"

namespace ippbridge::net {
namespace {

namespace fs = std::filesystem;
namespace security = corvane::security;

struct Seen {
    bool tls = false;
    std::string head;
    int group = 0;  // the key-exchange group of a TLS connection
};

// A self-signed certificate for "localhost" and its key, made for the test.
struct ServerIdentity {
    ServerIdentity() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
        context = SSL_CTX_new(TLS_server_method());
        // The slow groups first, as some machines' configurations have them: a
        // client's key share for a group of the list is taken as it comes.
        SSL_CTX_set1_groups_list(context, "P-384:P-521:P-256:X25519");
        SSL_CTX_use_certificate(context, certificate);
        SSL_CTX_use_PrivateKey(context, key);
    }
    ~ServerIdentity() {
        SSL_CTX_free(context);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    ServerIdentity(const ServerIdentity&) = delete;
    ServerIdentity& operator=(const ServerIdentity&) = delete;

    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    SSL_CTX* context = nullptr;
};

// Serves `connections` connections one after the other on 127.0.0.1.
class DualServer {
public:
    explicit DualServer(int connections) {
        listener_ = testing::BindLoopback(4, port_);
        thread_ = std::thread([this, connections] {
            for (int i = 0; i < connections; ++i) Serve();
        });
    }
    ~DualServer() {
        thread_.join();
        ::close(listener_);
    }
    DualServer(const DualServer&) = delete;
    DualServer& operator=(const DualServer&) = delete;

    uint16_t Port() const { return port_; }
    std::vector<Seen> Requests() const {
        const std::lock_guard<std::mutex> hold(mutex_);
        return seen_;
    }

private:
    void Serve() {
        timeval wait{10, 0};
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        unsigned char first = 0;
        SSL* ssl = nullptr;
        if (::recv(client, &first, 1, MSG_PEEK) == 1 && first == 0x16) {  // a TLS handshake record
            ssl = SSL_new(identity_.context);
            SSL_set_fd(ssl, client);
            if (SSL_accept(ssl) != 1) {
                SSL_free(ssl);
                ::close(client);
                return;
            }
        }
        const int group = ssl != nullptr ? SSL_get_negotiated_group(ssl) : 0;
        for (std::string head; ReadHead(client, ssl, head);) {
            const std::string reply = Answer(ssl != nullptr, head, group);
            if (ssl != nullptr)
                SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
            else
                ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        if (ssl != nullptr) SSL_free(ssl);
        ::close(client);
    }

    // The request head and its body (skipped: the answer does not need it).
    static bool ReadHead(int client, SSL* ssl, std::string& head) {
        std::string bytes;
        char c = 0;
        while (bytes.size() < 65536 && bytes.find("\r\n\r\n") == std::string::npos) {
            const int got =
                ssl != nullptr ? SSL_read(ssl, &c, 1) : static_cast<int>(::recv(client, &c, 1, 0));
            if (got != 1) return false;
            bytes += c;
        }
        head = bytes.substr(0, bytes.size() - 2);
        const std::size_t length = head.find("Content-Length: ");
        std::size_t remaining = length == std::string::npos ? 0 : std::stoul(head.substr(length + 16));
        for (; remaining > 0; --remaining) {
            const int got =
                ssl != nullptr ? SSL_read(ssl, &c, 1) : static_cast<int>(::recv(client, &c, 1, 0));
            if (got != 1) return false;
        }
        return true;
    }

    std::string Answer(bool tls, const std::string& head, int group) {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            seen_.push_back({tls, head, group});
        }
        if (!tls)
            return "HTTP/1.1 426 Upgrade Required\r\nUpgrade: TLS/1.2, HTTP/1.1\r\nContent-Length: 0\r\n\r\n";
        if (head.find("\r\nAuthorization: Basic YWxpY2U6b3BlbiBzZXNhbWU=\r\n") == std::string::npos) {
            return "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"printers\"\r\n"
                   "Content-Length: 0\r\n\r\n";
        }
        const std::string body = testing::IppAnswer(
            {},
            {{"printer-name", {ipp::Value::String(ipp::ValueTag::NameWithoutLanguage, "behind a login")}}});
        return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    ServerIdentity identity_;
    int listener_ = -1;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    std::thread thread_;
};

TEST(TlsLogin, UpgradeRequiredMovesToTlsWhereBasicIsAnswered) {
    const fs::path folder = fs::temp_directory_path() / ("tls-login-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    ::setenv("VEZAVODI_CONFIG", (folder / "config").c_str(), 1);
    ::setenv("IPPBRIDGE_STATE", (folder / "state").c_str(), 1);
    ASSERT_EQ(security::SaveCredentials("127.0.0.1", {"alice", security::Secret("open sesame")}),
              security::StoreResult::Ok);

    DualServer server(2);  // the plain connection, then the TLS one
    PrinterAddress address;
    address.host = "127.0.0.1";
    address.port = server.Port();
    const auto transport = OpenTransport(address, kDefaultTimeouts);
    const ipp::Message request = ipp::MakeRequest(ipp::Operation::GetPrinterAttributes, 1, address.Uri());
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", request, response, Clock::now() + std::chrono::seconds(20)), kOk);
    const ipp::Attribute* name = response.Find(ipp::GroupTag::Printer, "printer-name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->FirstText(), "behind a login");

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].tls);
    EXPECT_EQ(seen[0].head.find("Authorization"), std::string::npos);
    EXPECT_TRUE(seen[1].tls && seen[2].tls);
    EXPECT_EQ(seen[1].group, NID_X25519) << "the client's own first group, whatever the server lists first";
    EXPECT_EQ(seen[1].head.find("Authorization"), std::string::npos);
    EXPECT_EQ(seen[1].head.rfind("POST /ipp/print HTTP/1.1\r\n", 0), 0u);
    const corvane::net::tls::PinStore pins((folder / "state").u8string());
    EXPECT_TRUE(pins.Pinned(address.HostHeader()).has_value()) << "the self-signed certificate, pinned";
    fs::remove_all(folder);
}

// A strings file that the printer's reply places on another port of its host,
// over TLS, where Basic is asked for: fetched without credentials (the 401
// stands), though the printer itself got them over its own TLS.
TEST(TlsLogin, StringsFileOnAnotherPortOverTlsGetsNoBasicAnswer) {
    const fs::path folder = fs::temp_directory_path() / ("tls-origin-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    ::setenv("VEZAVODI_CONFIG", (folder / "config").c_str(), 1);
    ::setenv("IPPBRIDGE_STATE", (folder / "state").c_str(), 1);
    ASSERT_EQ(security::SaveCredentials("127.0.0.1", {"alice", security::Secret("open sesame")}),
              security::StoreResult::Ok);

    DualServer printer(2);
    DualServer elsewhere(1);
    PrinterAddress address;
    address.host = "127.0.0.1";
    address.port = printer.Port();
    const auto transport = OpenTransport(address, kDefaultTimeouts);
    const ipp::Message request = ipp::MakeRequest(ipp::Operation::GetPrinterAttributes, 1, address.Uri());
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", request, response, Clock::now() + std::chrono::seconds(20)), kOk);
    std::string body;
    EXPECT_EQ(transport->Fetch("https://127.0.0.1:" + std::to_string(elsewhere.Port()) + "/en.strings", body,
                               Clock::now() + std::chrono::seconds(20)),
              kAccessDenied);

    EXPECT_NE(printer.Requests().back().head.find("Authorization: Basic"), std::string::npos);
    const auto seen = elsewhere.Requests();
    ASSERT_EQ(seen.size(), 1u) << "asked once, the 401 not answered";
    EXPECT_TRUE(seen[0].tls);
    EXPECT_EQ(seen[0].head.rfind("GET /en.strings HTTP/1.1\r\n", 0), 0u) << seen[0].head;
    EXPECT_EQ(seen[0].head.find("Authorization"), std::string::npos) << seen[0].head;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace ippbridge::net
