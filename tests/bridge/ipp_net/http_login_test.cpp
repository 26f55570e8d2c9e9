// Logins and TLS upgrades as the HTTP client answers them, against loopback
// servers that check the exchanges byte by byte. The credentials come from a
// store of the test's own (a config folder; on Windows the test's hosts in the
// Credential Manager). A second loopback server stands in for the TLS side of
// an upgrade, and a client told that its stream is encrypted for a TLS one:
// what is checked here is what the client sends, not the encryption.
#include <gtest/gtest.h>

#include "own_test_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "http_client.h"
#include "ipp_transport.h"
#include "loopback_server.h"
#include "security/credential_store.h"

namespace ippbridge::net {
namespace {

namespace fs = std::filesystem;
namespace security = corvane::security;
using detail::ClientSecurity;
using detail::HttpClient;
using detail::HttpReply;
using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::SeenRequest;

constexpr auto kPatient = std::chrono::seconds(20);
constexpr char kHost[] = "127.0.0.1";

// The values of RFC 7616 section 3.9.1.
constexpr char kRfcNonce[] = "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v";
constexpr char kRfcCnonce[] = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
constexpr char kRfcOpaque[] = "FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS";
constexpr char kRfcPath[] = "/dir/index.html";

std::string DigestChallenge(const char* algorithm) {
    return std::string(
               "WWW-Authenticate: Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", "
               "algorithm=") +
           algorithm + ", nonce=\"" + kRfcNonce + "\", opaque=\"" + kRfcOpaque + "\"\r\n";
}

std::string Reply(int status, const std::string& headers = {}, const std::string& body = {}) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body;
}

bool Authorized(const SeenRequest& request) {
    return request.head.find("\r\nAuthorization: ") != std::string::npos;
}

// 401 with `challenges` until a request carries an Authorization, then 200 "welcome".
LoopbackServer::Handler LoginServer(std::string challenges) {
    return [challenges](const SeenRequest& request) {
        return ScriptedReply{Authorized(request) ? Reply(200, {}, "welcome") : Reply(401, challenges)};
    };
}

// A request's head as the server sees it (up to the empty line).
std::string Head(const std::string& target, uint16_t port, const std::string& authorization = {}) {
    std::string head = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                       "\r\nUser-Agent: VEZAVODI-ippbridge/1.0\r\nConnection: keep-alive\r\n";
    if (!authorization.empty()) head += "Authorization: " + authorization + "\r\n";
    return head;
}

void SetEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

class HttpLogin : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = vezavodi::test::OwnTestFolder("vezavodi-login-");
        fs::remove_all(folder_);
        SetEnvironment("VEZAVODI_CONFIG", folder_.u8string());
        SetEnvironment("IPPBRIDGE_STATE", (folder_ / "state").u8string());
        security::ForgetCredentials(kHost);
    }
    void TearDown() override {
        security::ForgetCredentials(kHost);
        fs::remove_all(folder_);
    }

    static void Store(const char* user, const char* password) {
        ASSERT_EQ(security::SaveCredentials(kHost, {user, security::Secret(password)}),
                  security::StoreResult::Ok);
    }

    // A client of `server` with the stored credentials (counting each time
    // they are taken) and the RFC's client nonce.
    HttpClient Client(const LoopbackServer& server, bool encrypted, detail::Connector upgrade = {}) {
        ClientSecurity options;
        options.encrypted = encrypted;
        options.upgrade = std::move(upgrade);
        options.credentials = [this](security::Credentials& credentials) {
            ++credentialsTaken_;
            return detail::StoredCredentials(kHost)(credentials);
        };
        options.clientNonce = [] { return std::optional<std::string>(kRfcCnonce); };
        return HttpClient(detail::TcpConnector(kHost, server.Port()),
                          "127.0.0.1:" + std::to_string(server.Port()), UniformTimeouts(kPatient),
                          std::move(options));
    }

    fs::path folder_;
    int credentialsTaken_ = 0;
};

int32_t Get(HttpClient& client, HttpReply& reply, const char* target = kRfcPath) {
    return client.Request("GET", target, {}, {}, reply, Clock::now() + kPatient);
}

TEST_F(HttpLogin, DigestAnswersTheStrongestChallengeByteForByteAndReusesItsNonce) {
    Store("Mufasa", "Circle of Life");
    struct Case {
        std::string challenges;
        const char* algorithm;
        const char* response;
    };
    const std::string basic = "WWW-Authenticate: Basic realm=\"http-auth@example.org\"\r\n";
    const std::vector<Case> cases = {
        {DigestChallenge("MD5") + DigestChallenge("SHA-256") + basic, "SHA-256",
         "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
        {basic + DigestChallenge("MD5"), "MD5", "8ca523f5e9506fed4657c9700eebdbec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.algorithm);
        auto server = LoopbackServer::Start(false, LoginServer(c.challenges));
        ASSERT_TRUE(server);
        HttpClient client = Client(*server, false);
        HttpReply reply;
        ASSERT_EQ(Get(client, reply), kOk);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "welcome");

        const std::string answer =
            std::string(
                "Digest username=\"Mufasa\", realm=\"http-auth@example.org\", uri=\"/dir/index.html\", "
                "algorithm=") +
            c.algorithm + ", nonce=\"" + kRfcNonce + "\", nc=00000001, cnonce=\"" + kRfcCnonce +
            "\", qop=auth, response=\"" + c.response + "\", opaque=\"" + kRfcOpaque + "\"";
        const auto seen = server->Requests();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].head, Head(kRfcPath, server->Port()));
        EXPECT_EQ(seen[1].head, Head(kRfcPath, server->Port(), answer));
        EXPECT_EQ(seen[1].connection, 1) << "the answer goes on the kept connection";

        // The next request answers the same nonce with the next count at once.
        ASSERT_EQ(Get(client, reply, "/next"), kOk);
        EXPECT_EQ(reply.status, 200);
        const auto after = server->Requests();
        ASSERT_EQ(after.size(), 3u);
        EXPECT_NE(after[2].head.find("uri=\"/next\""), std::string::npos) << after[2].head;
        EXPECT_NE(after[2].head.find(", nc=00000002, "), std::string::npos) << after[2].head;
    }
}

TEST_F(HttpLogin, BasicGoesOnlyOverTls) {
    Store("Mufasa", "Circle of Life");
    const std::string basicOnly = "WWW-Authenticate: Basic realm=\"printers\"\r\n";

    // In the clear: the password is not even taken from the store, and the 401 stays.
    auto clear = LoopbackServer::Start(false, LoginServer(basicOnly));
    ASSERT_TRUE(clear);
    HttpClient plain = Client(*clear, false);
    HttpReply reply;
    ASSERT_EQ(Get(plain, reply), kOk);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(credentialsTaken_, 0);
    ASSERT_EQ(clear->Requests().size(), 1u);
    EXPECT_FALSE(Authorized(clear->Requests()[0]));

    // Over TLS: RFC 7617's encoding, and the next request sends it at once.
    auto secured = LoopbackServer::Start(false, LoginServer(basicOnly));
    ASSERT_TRUE(secured);
    HttpClient encrypted = Client(*secured, true);
    ASSERT_EQ(Get(encrypted, reply), kOk);
    EXPECT_EQ(reply.status, 200);
    ASSERT_EQ(Get(encrypted, reply, "/next"), kOk);
    const auto seen = secured->Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].head, Head(kRfcPath, secured->Port(), "Basic TXVmYXNhOkNpcmNsZSBvZiBMaWZl"));
    EXPECT_EQ(seen[2].head, Head("/next", secured->Port(), "Basic TXVmYXNhOkNpcmNsZSBvZiBMaWZl"));
}

TEST_F(HttpLogin, UpgradeRequiredSendsTheRequestAgainOverTlsAndStaysThere) {
    Store("Mufasa", "Circle of Life");
    auto clear = LoopbackServer::Start(false, [](const SeenRequest&) {
        return ScriptedReply{Reply(426, "Upgrade: TLS/1.2, HTTP/1.1\r\nConnection: Upgrade\r\n")};
    });
    // The TLS side asks for a login that only TLS may answer.
    auto secured =
        LoopbackServer::Start(false, LoginServer("WWW-Authenticate: Basic realm=\"printers\"\r\n"));
    ASSERT_TRUE(clear && secured);
    HttpClient client = Client(*clear, false, detail::TcpConnector(kHost, secured->Port()));
    HttpReply reply;
    ASSERT_EQ(Get(client, reply), kOk);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(client.Encrypted());
    ASSERT_EQ(Get(client, reply, "/next"), kOk);
    EXPECT_EQ(reply.status, 200);

    ASSERT_EQ(clear->Requests().size(), 1u) << "after the 426 nothing more goes in the clear";
    EXPECT_FALSE(Authorized(clear->Requests()[0]));
    const auto seen = secured->Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].head, Head(kRfcPath, clear->Port())) << "the same request, the same Host";
    EXPECT_TRUE(Authorized(seen[1]));
    EXPECT_EQ(seen[2].head.rfind("GET /next ", 0), 0u);
}

TEST_F(HttpLogin, UpgradeIsFollowedOnceAndOnlyWhenTlsIsOffered) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest&) { return ScriptedReply{Reply(426)}; });
    ASSERT_TRUE(server);
    HttpReply reply;
    {
        HttpClient withoutTls = Client(*server, false);
        ASSERT_EQ(Get(withoutTls, reply), kOk);
        EXPECT_EQ(reply.status, 426);
    }  // its connection closed: the server serves one at a time
    // A TLS side that answers 426 again ends the request there.
    HttpClient upgraded = Client(*server, false, detail::TcpConnector(kHost, server->Port()));
    ASSERT_EQ(Get(upgraded, reply), kOk);
    EXPECT_EQ(reply.status, 426);
    EXPECT_EQ(server->Requests().size(), 3u);
}

// Through the bridge's transport: what a login that fails comes to.
TEST_F(HttpLogin, MissingOrWrongCredentialsAreAccessDeniedAfterOneAnswer) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest&) {
        return ScriptedReply{Reply(401, DigestChallenge("SHA-256"))};  // no password is right
    });
    ASSERT_TRUE(server);
    PrinterAddress address;
    address.host = kHost;
    address.port = server->Port();
    const auto transport = OpenTransport(address, UniformTimeouts(kPatient));
    const ipp::Message request =
        ipp::MakeRequest(ipp::Operation::GetPrinterAttributes, 1, "ipp://127.0.0.1/");
    ipp::Message response;

    EXPECT_EQ(transport->Exchange("", request, response, Clock::now() + kPatient), kAccessDenied);
    ASSERT_EQ(server->Requests().size(), 1u) << "nothing stored: nothing to answer with";

    Store("alice", "wrong");
    EXPECT_EQ(transport->Exchange("", request, response, Clock::now() + kPatient), kAccessDenied);
    const auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 3u) << "one answer, then the 401 stands";
    EXPECT_NE(seen[2].head.find("Authorization: Digest username=\"alice\""), std::string::npos);
    EXPECT_EQ(seen[2].head.find("wrong"), std::string::npos) << "the password itself is never sent";
}

}  // namespace
}  // namespace ippbridge::net
