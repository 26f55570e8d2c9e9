// Logins and TLS upgrades as the HTTP client answers them, against loopback
// servers that check the exchanges byte by byte. The credentials come from a
// store of the test's own (a config folder; on Windows the test's hosts in the
// Credential Manager). A second loopback server stands in for the TLS side of
// an upgrade, and a client told that its stream is encrypted for a TLS one:
// what is checked here is what the client sends, not the encryption.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/result_codes.h"
#include "http_replies.h"
#include "loopback_server.h"
#include "net/http_client.h"
#include "net/origin.h"
#include "own_test_folder.h"
#include "security/credential_store.h"
#include "transport/ipp_transport.h"

// Checks how the HTTP client answers login challenges and upgrade replies by comparing the
// requests that loopback servers recorded. SetUp points the credential store at a fresh folder, so
// it has to come before Store; Client then builds a client with a fixed client nonce and a counter
// on its credential lookups, and Get sends one request through it. Later tests go through the
// transport and the C entry points instead, to show the result codes a failed login ends in and
// that another port of the same host gets no credentials.
#define IPPBRIDGE_DECLARE(name, parameters) extern "C" int32_t CORVANE_CALL name parameters;
// The list macro calls the one above once per entry point, with the parenthesised parameter list
// as one argument, which yields a C declaration for each function such as INIT_connectToServer.
CORVANE_ENTRY_POINTS(IPPBRIDGE_DECLARE)
#undef IPPBRIDGE_DECLARE

namespace ippbridge::net {
namespace {

namespace fs = std::filesystem;
namespace security = corvane::security;
using corvane::net::ClientSecurity;
using corvane::net::HttpClient;
using corvane::net::HttpReply;
using corvane::net::Origin;
using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::SeenRequest;

// Serves both as the client's limits and as the deadline of a call. No test here is meant to wait
// it out.
constexpr auto kPatient = std::chrono::seconds(20);
// Also the name under which the credentials are stored and forgotten, without a port.
constexpr char kHost[] = "127.0.0.1";

// The values of RFC 7616 section 3.9.1.
constexpr char kRfcNonce[] = "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v";
// A client nonce is normally random. It is hashed into the digest response, so the expected
// responses below hold only while it is fixed.
constexpr char kRfcCnonce[] = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
constexpr char kRfcOpaque[] = "FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS";
// The target is hashed into the response as well, so the expected digests belong to this path
// alone.
constexpr char kRfcPath[] = "/dir/index.html";

// The result ends in CR LF, so several challenges can be joined into consecutive header lines. The
// server offers both auth and auth-int; the expected answer picks auth.
std::string DigestChallenge(const char* algorithm) {
    return std::string(
               "WWW-Authenticate: Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", "
               "algorithm=") +
           algorithm + ", nonce=\"" + kRfcNonce + "\", opaque=\"" + kRfcOpaque + "\"\r\n";
}

// Every header passed in must end in CR LF, because the empty line follows directly. Reply(200,
// {}, "welcome") announces Content-Length 7.
std::string Reply(int status, const std::string& headers = {}, const std::string& body = {}) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body;
}

// The leading CR LF ties the match to the start of a header line, so a Proxy-Authorization header
// or text inside a value does not count.
bool Authorized(const SeenRequest& request) {
    return request.head.find("\r\nAuthorization: ") != std::string::npos;
}

// 401 with `challenges` until a request carries an Authorization, then 200 "welcome".
LoopbackServer::Handler LoginServer(std::string challenges) {
    // Captured by value, as the server keeps the handler after LoginServer has returned.
    return [challenges](const SeenRequest& request) {
        return ScriptedReply{Authorized(request) ? Reply(200, {}, "welcome") : Reply(401, challenges)};
    };
}

// A request's head as the server sees it (up to the empty line).
std::string Head(const std::string& target, uint16_t port, const std::string& authorization = {}) {
    // The tests compare whole heads, so the order and spelling of these headers are part of what
    // is checked. The text ends with the last header's CR LF, without the empty line.
    std::string head = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                       "\r\nUser-Agent: VEZAVODI-ippbridge/1.0\r\nConnection: keep-alive\r\n";
    if (!authorization.empty()) head += "Authorization: " + authorization + "\r\n";
    return head;
}

PrinterAddress Address(uint16_t port, bool tls = false) {
    PrinterAddress address;
    address.host = kHost;
    address.port = port;
    address.tls = tls;
    return address;
}

void SetEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    // The final 1 makes setenv replace a value that is already set, so each test gets its own
    // folder.
    setenv(name, value.c_str(), 1);
#endif
}

class HttpLogin : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = vezavodi::test::FreshTestFolder("vezavodi-login-");
        SetEnvironment("VEZAVODI_CONFIG", folder_.u8string());
        SetEnvironment("IPPBRIDGE_STATE", (folder_ / "state").u8string());
        // Where the store is not in the folder, as on Windows, entries left by an aborted run
        // would still be found. The tests that expect no credentials depend on this.
        security::ForgetCredentials(kHost);
    }
    void TearDown() override {
        security::ForgetCredentials(kHost);
        fs::remove_all(folder_);
    }

    // A failing ASSERT returns from this helper only; the calling test is marked as failed but
    // runs on.
    static void Store(const char* user, const char* password) {
        ASSERT_EQ(security::SaveCredentials(kHost, {user, security::Secret(password)}),
                  security::StoreResult::Ok);
    }

    // A client of `server` with the stored credentials (counting each time
    // they are taken) and the RFC's client nonce.
    HttpClient Client(const LoopbackServer& server, bool encrypted, corvane::net::Connector upgrade = {}) {
        ClientSecurity options;
        options.encrypted = encrypted;
        options.upgrade = std::move(upgrade);
        const PrinterAddress named = Address(server.Port(), encrypted);
        // The source is made once for the named server and wrapped to be counted. The wrapper
        // keeps a pointer to the fixture, so the client must not outlive the test.
        options.credentials = [this, stored = Origin(named.Server()).CredentialsFor(named.Server())](
                                  security::Credentials& credentials) {
            // Counted before the store is asked, so a lookup that finds nothing counts too.
            ++credentialsTaken_;
            return stored(credentials);
        };
        options.clientNonce = [] { return std::optional<std::string>(kRfcCnonce); };
        // The connector is plain TCP whatever `encrypted` says. The host and port given beside it
        // end up in the Host header, which is why that header stays the same when an upgrade leads
        // to another port.
        return HttpClient(corvane::net::TcpConnector(kHost, server.Port()),
                          "127.0.0.1:" + std::to_string(server.Port()), UniformTimeouts(kPatient),
                          std::move(options));
    }

    fs::path folder_;
    int credentialsTaken_ = 0;
};

// Result::Ok means that a reply was read, whatever its status: a 401 or 426 is Ok too, so callers
// check reply.status as well.
corvane::net::Result Get(HttpClient& client, HttpReply& reply, const char* target = kRfcPath) {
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
    // The order of the challenges differs on purpose. In the first case MD5 comes before SHA-256
    // and SHA-256 must win; in the second Basic comes first and MD5 must win. A client that took
    // the first challenge would fail both.
    const std::vector<Case> cases = {
        {DigestChallenge("MD5") + DigestChallenge("SHA-256") + basic, "SHA-256",
         "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
        {basic + DigestChallenge("MD5"), "MD5", "8ca523f5e9506fed4657c9700eebdbec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.algorithm);
        // A new server and client for each case, so the nonce count starts at 1 again.
        auto server = LoopbackServer::Start(false, LoginServer(c.challenges));
        ASSERT_TRUE(server);
        HttpClient client = Client(*server, false);
        HttpReply reply;
        ASSERT_EQ(Get(client, reply), corvane::net::Result::Ok);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "welcome");

        // Digest has fixed rules on quoting: algorithm, nc and qop stand bare while the other
        // fields are quoted. The response covers user, realm, password, nonces, count, method and
        // path, so a change to any of them changes it.
        const std::string answer =
            std::string(
                "Digest username=\"Mufasa\", realm=\"http-auth@example.org\", uri=\"/dir/index.html\", "
                "algorithm=") +
            c.algorithm + ", nonce=\"" + kRfcNonce + "\", nc=00000001, cnonce=\"" + kRfcCnonce +
            "\", qop=auth, response=\"" + c.response + "\", opaque=\"" + kRfcOpaque + "\"";
        const auto seen = server->Requests();
        ASSERT_EQ(seen.size(), 2u);
        // The first request carries no Authorization: credentials are not offered before a
        // challenge.
        EXPECT_EQ(seen[0].head, Head(kRfcPath, server->Port()));
        EXPECT_EQ(seen[1].head, Head(kRfcPath, server->Port(), answer));
        EXPECT_EQ(seen[1].connection, 1) << "the answer goes on the kept connection";

        // The next request answers the same nonce with the next count at once.
        ASSERT_EQ(Get(client, reply, "/next"), corvane::net::Result::Ok);
        EXPECT_EQ(reply.status, 200);
        const auto after = server->Requests();
        // Three and not four: the nonce is already known, so /next needs no 401 of its own.
        ASSERT_EQ(after.size(), 3u);
        EXPECT_NE(after[2].head.find("uri=\"/next\""), std::string::npos) << after[2].head;
        // The count has to rise with each use of a nonce, since a server may refuse a repeated one
        // as a replay. The response differs for this path, so just the uri and the count are
        // compared.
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
    // The client hands the 401 back as an ordinary reply, since it has no challenge it may answer
    // in the clear.
    ASSERT_EQ(Get(plain, reply), corvane::net::Result::Ok);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(credentialsTaken_, 0);
    ASSERT_EQ(clear->Requests().size(), 1u);
    EXPECT_FALSE(Authorized(clear->Requests()[0]));

    // Over TLS: RFC 7617's encoding, and the next request sends it at once.
    auto secured = LoopbackServer::Start(false, LoginServer(basicOnly));
    ASSERT_TRUE(secured);
    // This server is plain TCP like the first; the client's flag is the only thing that differs
    // between the two halves.
    HttpClient encrypted = Client(*secured, true);
    ASSERT_EQ(Get(encrypted, reply), corvane::net::Result::Ok);
    EXPECT_EQ(reply.status, 200);
    ASSERT_EQ(Get(encrypted, reply, "/next"), corvane::net::Result::Ok);
    const auto seen = secured->Requests();
    // The bare request, its answer to the 401, and /next with the login already attached.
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
    // The upgrade connector leads to a second port, so the two request lists show what was sent
    // before and after the switch.
    HttpClient client = Client(*clear, false, corvane::net::TcpConnector(kHost, secured->Port()));
    HttpReply reply;
    ASSERT_EQ(Get(client, reply), corvane::net::Result::Ok);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(client.Encrypted());
    ASSERT_EQ(Get(client, reply, "/next"), corvane::net::Result::Ok);
    EXPECT_EQ(reply.status, 200);

    ASSERT_EQ(clear->Requests().size(), 1u) << "after the 426 nothing more goes in the clear";
    EXPECT_FALSE(Authorized(clear->Requests()[0]));
    const auto seen = secured->Requests();
    // The request sent again after the 426, the answer to the login, and /next, which goes
    // straight to this side.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].head, Head(kRfcPath, clear->Port())) << "the same request, the same Host";
    EXPECT_TRUE(Authorized(seen[1]));
    // rfind from position 0 equals 0 exactly when the head starts with this text.
    EXPECT_EQ(seen[2].head.rfind("GET /next ", 0), 0u);
}

TEST_F(HttpLogin, UpgradeIsFollowedOnceAndOnlyWhenTlsIsOffered) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest&) { return ScriptedReply{Reply(426)}; });
    ASSERT_TRUE(server);
    HttpReply reply;
    {
        // Without an upgrade connector the client has no TLS to go to, so the 426 is its final
        // reply.
        HttpClient withoutTls = Client(*server, false);
        ASSERT_EQ(Get(withoutTls, reply), corvane::net::Result::Ok);
        EXPECT_EQ(reply.status, 426);
    }  // its connection closed: the server serves one at a time
    // A TLS side that answers 426 again ends the request there.
    HttpClient upgraded = Client(*server, false, corvane::net::TcpConnector(kHost, server->Port()));
    ASSERT_EQ(Get(upgraded, reply), corvane::net::Result::Ok);
    EXPECT_EQ(reply.status, 426);
    // One request from the first client and two from the second. The 426 carries no Upgrade header
    // here and is followed all the same.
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

    // SetUp has emptied the store for this host, so the challenge cannot be answered.
    EXPECT_EQ(transport->Exchange("", request, response, Clock::now() + kPatient), kAccessDenied);
    ASSERT_EQ(server->Requests().size(), 1u) << "nothing stored: nothing to answer with";

    Store("alice", "wrong");
    // The same transport is used again, so this shows that the store is asked anew and credentials
    // saved after a failure are picked up.
    EXPECT_EQ(transport->Exchange("", request, response, Clock::now() + kPatient), kAccessDenied);
    const auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 3u) << "one answer, then the 401 stands";
    EXPECT_NE(seen[2].head.find("Authorization: Digest username=\"alice\""), std::string::npos);
    EXPECT_EQ(seen[2].head.find("wrong"), std::string::npos) << "the password itself is never sent";
}

TEST(OriginRule, CredentialsGoOnlyToTheNamedHostAndPortAndItsTlsUpgrade) {
    struct Case {
        const char* named;
        const char* target;
        bool covered;
    };
    // A target is covered when its host and port are the same and its scheme is no weaker. Hosts
    // are compared without regard to case but are not resolved, so localhost is not 127.0.0.1. An
    // ipp address without a port means 631, which is why the row with Printer.Example is covered.
    const Case cases[] = {
        {"ipp://127.0.0.1:8761", "http://127.0.0.1:8761/en.strings", true},
        {"ipp://127.0.0.1:8761", "ipp://127.0.0.1:8761/ipp/print", true},
        {"ipp://127.0.0.1:8761", "https://127.0.0.1:8761/en.strings", true},  // the upgrade on the same port
        {"ipp://Printer.Example", "ipps://printer.example:631/", true},
        {"ipps://127.0.0.1:8761", "https://127.0.0.1:8761/en.strings", true},
        {"ipps://127.0.0.1:8761", "http://127.0.0.1:8761/en.strings", false},  // never down to plain
        {"ipp://127.0.0.1:8761", "http://127.0.0.1:8762/en.strings", false},
        {"ipp://127.0.0.1:8761", "https://127.0.0.1:8762/en.strings", false},
        {"ipp://127.0.0.1", "http://127.0.0.1:80/en.strings", false},  // the web port is another
        {"ipp://127.0.0.1:8761", "http://localhost:8761/en.strings", false},
        {"ipp://127.0.0.1:8761", "http://127.0.0.2:8761/en.strings", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.named) + " -> " + c.target);
        const auto named = ParsePrinterAddress(c.named);
        const auto target = ParsePrinterAddress(c.target);
        ASSERT_TRUE(named && target);
        const Origin origin(named->Server());
        EXPECT_EQ(origin.Covers(target->Server()), c.covered);
        // CredentialsFor returns an empty function for a server that is not covered, and has to
        // agree with Covers in each row.
        EXPECT_EQ(static_cast<bool>(origin.CredentialsFor(target->Server())), c.covered)
            << "no source for another server";
    }
}

// A printer whose reply points its strings file at another port of its host,
// which asks for a login (Digest, and Basic): the printer itself is answered
// with the stored credentials, the other port never sees an Authorization,
// and the session has no strings file.
TEST_F(HttpLogin, StringsFileOnAnotherPortGetsNoCredentials) {
    Store("alice", "open sesame");
    // Both servers send the same challenges, so what differs between them is the port alone.
    const std::string challenges =
        DigestChallenge("SHA-256") + "WWW-Authenticate: Basic realm=\"printers\"\r\n";
    auto elsewhere = LoopbackServer::Start(false, LoginServer(challenges));
    ASSERT_TRUE(elsewhere);
    const std::string stringsUri = "http://127.0.0.1:" + std::to_string(elsewhere->Port()) + "/de.strings";
    // The handler refers to strings declared above it. They are destroyed after the server, so
    // they last as long as it can be called.
    auto printer = LoopbackServer::Start(false, [&](const SeenRequest& request) {
        if (!Authorized(request)) return ScriptedReply{Reply(401, challenges)};
        const std::string body = testing::IppAnswer(
            request, {{"printer-name", {ipp::Value::String(ipp::ValueTag::NameWithoutLanguage, "hostile")}},
                      {"printer-strings-uri", {ipp::Value::String(ipp::ValueTag::Uri, stringsUri)}}});
        return ScriptedReply{Reply(200, "Content-Type: application/ipp\r\n", body)};
    });
    ASSERT_TRUE(printer);

    const std::string address = "ipp://127.0.0.1:" + std::to_string(printer->Port()) + "/ipp/print";
    CorvaneServerHandle handle{};
    // Success here shows that the login to the printer worked, so the missing credentials at the
    // other port are not due to an empty store.
    ASSERT_EQ(INIT_connectToServer(address.c_str(), &handle, nullptr), 0);
    LocalHandle local{};
    EXPECT_EQ(LOCL_openSession(&handle, 0, "de", "UTF-8", &local, nullptr),
              corvane::kLocalizationUnsupported);
    EXPECT_EQ(INIT_disconnectFromServer(&handle, nullptr), 0);

    const auto atPrinter = printer->Requests();
    // At least the bare request and its answer. The exact number depends on how many questions a
    // connect asks, so it is left open.
    ASSERT_GE(atPrinter.size(), 2u);
    EXPECT_NE(atPrinter.back().head.find("Authorization: Digest username=\"alice\""), std::string::npos);
    const auto atOtherPort = elsewhere->Requests();
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_GE(atOtherPort.size(), 1u) << "the file is asked for, without credentials";
    for (const SeenRequest& request : atOtherPort) {
        EXPECT_EQ(request.head.rfind("GET /de.strings ", 0), 0u) << request.head;
        EXPECT_FALSE(Authorized(request)) << request.head;
    }
}

}  // namespace
}  // namespace ippbridge::net
