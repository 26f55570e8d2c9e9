// The HTTP transport of IPP requests against a loopback server started by
// each test: framing of replies, keep-alive, reconnection, and the mapping of
// failures to result codes.
#include "transport/ipp_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "http_replies.h"
#include "ipp/ipp_codec.h"
#include "loopback_server.h"
#include "net/tcp_stream.h"

namespace ippbridge::net {
namespace {

using testing::ChunkedReply;
using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::SeenRequest;

// Checks the IPP transport from outside, by its result codes, the decoded replies and what a
// scripted loopback server recorded. Ok is the plain handler; others change its reply through
// flags that close or withhold it, or send raw bytes. Two limits bound an exchange: the Timeouts
// given when the transport is opened and the deadline passed to each call, and the time-out tests
// shorten the first so that it must be the one that acts. The number of connections the server
// counted tells reuse from reconnection, and the number of requests shows whether something was
// sent again.
constexpr int kWait = 5000;  // milliseconds: the time-out of transports that should not need it

// Every limit of a transport `milliseconds` long.
Timeouts Limits(int milliseconds) {
    return UniformTimeouts(std::chrono::milliseconds(milliseconds));
}

// A call's deadline that a healthy exchange never meets.
Clock::time_point Soon() {
    // Worked out anew at each call, so a second exchange in a test does not inherit the time used
    // by the first.
    return Clock::now() + std::chrono::milliseconds(kWait);
}

// Extra headers must each end in CR LF, because the empty line follows them directly. The content
// type is application/ipp even for bodies that are not IPP, so such a body is refused for its
// content.
std::string HttpReply(int status, const std::string& body, const std::string& extraHeaders = {}) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n" + extraHeaders + "\r\n" + body;
}

// The IPP answer to a request: status successful-ok, the request's id, the printer's name.
std::string IppAnswer(const SeenRequest& request, const std::string& printerName = "loopback") {
    // The 3000 character URI makes the answer long enough to need more than thirty chunks of 100
    // bytes in the chunked test.
    return testing::IppAnswer(
        request, {{"printer-name", {ipp::Value::String(ipp::ValueTag::NameWithoutLanguage, printerName)}},
                  {"printer-more-info", {ipp::Value::String(ipp::ValueTag::Uri, std::string(3000, 'u'))}}});
}

ScriptedReply Ok(const SeenRequest& request) {
    return {HttpReply(200, IppAnswer(request))};
}

PrinterAddress Loopback(const LoopbackServer& server, const char* host = "127.0.0.1") {
    PrinterAddress address;
    address.host = host;
    address.port = server.Port();
    return address;
}

// Tests that pass an id compare it with the one in the response, which shows that the reply
// belongs to this request and not to an earlier one.
ipp::Message Request(int32_t id = 5) {
    return ipp::MakeRequest(ipp::Operation::GetPrinterAttributes, id, "ipp://127.0.0.1/ipp/print");
}

// A missing attribute gives an empty string, so a comparison fails with a readable message instead
// of following a null pointer.
std::string PrinterName(const ipp::Message& response) {
    const ipp::Attribute* name = response.Find(ipp::GroupTag::Printer, "printer-name");
    return name ? std::string(name->FirstText()) : std::string();
}

TEST(IppTransport, ReadsAReplyWithContentLength) {
    auto server = LoopbackServer::Start(false, Ok);
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    // An empty resource path stands for the default one: the request line below asks for
    // /ipp/print.
    ASSERT_EQ(transport->Exchange("", Request(77), response, Soon()), kOk);
    EXPECT_EQ(PrinterName(response), "loopback");
    EXPECT_EQ(response.requestId, 77);

    const auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].head.rfind("POST /ipp/print HTTP/1.1\r\n", 0), 0u) << seen[0].head;
    EXPECT_NE(seen[0].head.find("\r\nHost: 127.0.0.1:" + std::to_string(server->Port()) + "\r\n"),
              std::string::npos);
    EXPECT_NE(seen[0].head.find("\r\nContent-Type: application/ipp\r\n"), std::string::npos);
    // With an Expect header a client may hold back its body until the server sends 100 Continue,
    // which would cost a round trip.
    EXPECT_EQ(seen[0].head.find("\r\nExpect:"), std::string::npos);
    EXPECT_TRUE(seen[0].wholeInFirstRead) << "headers and body did not come in one piece";
    ipp::Message sent;
    ASSERT_TRUE(ipp::Decode(seen[0].body, sent).ok);
    // Decoding the body the server received and comparing it with a newly built request shows that
    // nothing was lost or added on the way.
    EXPECT_TRUE(ipp::SameMessage(sent, Request(77)));
}

TEST(IppTransport, PostsToTheGivenResourcePath) {
    auto server = LoopbackServer::Start(false, Ok);
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("/printers/office", Request(), response, Soon()), kOk);
    EXPECT_EQ(server->Requests().at(0).head.rfind("POST /printers/office HTTP/1.1\r\n", 0), 0u);
    // A space would split the request line, where spaces separate method, target and version, so
    // the path is refused.
    EXPECT_EQ(transport->Exchange("/bad path", Request(), response, Soon()), kProtocolError);
}

TEST(IppTransport, ReadsAChunkedReply) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest& r) {
        return ScriptedReply{ChunkedReply(IppAnswer(r, "chunked"), 100)};
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", Request(), response, Soon()), kOk);
    EXPECT_EQ(PrinterName(response), "chunked");
    // The connection stays usable after the trailer.
    ASSERT_EQ(transport->Exchange("", Request(), response, Soon()), kOk);
    EXPECT_EQ(server->Connections(), 1);
}

TEST(IppTransport, KeepsTheConnectionForTheNextExchange) {
    auto server = LoopbackServer::Start(false, Ok);
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", Request(1), response, Soon()), kOk);
    ASSERT_EQ(transport->Exchange("", Request(2), response, Soon()), kOk);
    EXPECT_EQ(response.requestId, 2);
    EXPECT_EQ(server->Connections(), 1);
    const auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].connection, 1);
    // Connections are counted from 1 but requests on a connection from 0, so this is the second
    // request on the first connection.
    EXPECT_EQ(seen[1].index, 1);
}

TEST(IppTransport, ConnectsAgainWhenTheServerClosedTheIdleConnection) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest& r) {
        ScriptedReply reply = Ok(r);
        // The reply has no Connection: close header, so the client can learn of the close only
        // from the connection itself.
        reply.closeAfter = true;  // the server drops the kept connection after each reply
        return reply;
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", Request(1), response, Soon()), kOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the close has arrived
    ASSERT_EQ(transport->Exchange("", Request(2), response, Soon()), kOk);
    EXPECT_EQ(response.requestId, 2);
    EXPECT_EQ(server->Connections(), 2);
}

TEST(IppTransport, SendsAgainWhenTheServerClosesAsTheRequestArrives) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest& r) {
        ScriptedReply reply = Ok(r);
        // The first connection answers request 0 and drops request 1 unanswered. The repeat
        // arrives on connection 2, where the condition is false, and is answered.
        reply.closeWithoutAnswer = r.connection == 1 && r.index == 1;  // closed just as the second came
        return reply;
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", Request(1), response, Soon()), kOk);
    ASSERT_EQ(transport->Exchange("", Request(2), response, Soon()), kOk);
    EXPECT_EQ(response.requestId, 2);
    EXPECT_EQ(server->Connections(), 2);
    // The first request, the one that was dropped, and its repeat.
    EXPECT_EQ(server->Requests().size(), 3u);
}

TEST(IppTransport, DoesNotRetryOnAFreshConnection) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest&) {
        ScriptedReply reply;
        reply.closeWithoutAnswer = true;
        return reply;
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    // A kept connection may have gone stale, which excuses a second try. On a new connection the
    // close is the server's response to this request, so it is reported at once.
    EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), kConnectionFailed);
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST(IppTransport, BytesAfterTheReplyEndTheConnection) {
    // Some servers announce their idle close with an unasked 408 reply.
    auto server = LoopbackServer::Start(false, [](const SeenRequest& r) {
        // If the connection were kept, the surplus 408 would be read as the answer to the second
        // request.
        return ScriptedReply{HttpReply(200, IppAnswer(r)) +
                             "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\n\r\n"};
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", Request(1), response, Soon()), kOk);
    ASSERT_EQ(transport->Exchange("", Request(2), response, Soon()), kOk);
    EXPECT_EQ(response.requestId, 2);
    // The second exchange succeeded on a new connection, so the one with leftover bytes was given
    // up.
    EXPECT_EQ(server->Connections(), 2);
}

TEST(IppTransport, HonoursConnectionClose) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest& r) {
        // Here the server announces its close, so the next exchange has to open a connection of
        // its own.
        return ScriptedReply{HttpReply(200, IppAnswer(r), "Connection: close\r\n"), true};
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", Request(), response, Soon()), kOk);
    ASSERT_EQ(transport->Exchange("", Request(), response, Soon()), kOk);
    EXPECT_EQ(server->Connections(), 2);
}

TEST(IppTransport, ReadsAnHttp10ReplyUpToTheClose) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest& r) {
        // With neither a length nor chunks, the close is the only mark of where the body ends. The
        // same close is an error when a length was announced and not reached.
        return ScriptedReply{"HTTP/1.0 200 OK\r\nContent-Type: application/ipp\r\n\r\n" + IppAnswer(r, "old"),
                             true};
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", Request(), response, Soon()), kOk);
    EXPECT_EQ(PrinterName(response), "old");
}

TEST(IppTransport, SkipsAn100ContinueBeforeTheReply) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest& r) {
        // The interim reply has no body and is not the answer, so the client has to read on to the
        // next status line.
        return ScriptedReply{"HTTP/1.1 100 Continue\r\n\r\n" + HttpReply(200, IppAnswer(r))};
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), kOk);
}

TEST(IppTransport, RefusedPortIsAConnectionFailure) {
    PrinterAddress address;
    address.host = "127.0.0.1";
    // Nothing listens on this port, so the connect is refused at once instead of timing out.
    address.port = LoopbackServer::UnusedPort();
    auto transport = OpenTransport(address, Limits(kWait));
    ipp::Message response;
    EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), kConnectionFailed);
}

TEST(IppTransport, UnknownHostIsHostNotFound) {
    PrinterAddress address;
    // The .invalid domain is reserved and never resolves, so the failure comes from the name
    // lookup, before a connection is tried.
    address.host = "no-such-printer.invalid";
    auto transport = OpenTransport(address, Limits(kWait));
    ipp::Message response;
    EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), kHostNotFound);
}

TEST(IppTransport, ServerThatNeverAnswersTimesOut) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest&) {
        ScriptedReply reply;
        reply.neverAnswer = true;
        return reply;
    });
    ASSERT_TRUE(server);
    // The limit is 300 ms while the call's deadline is 5 seconds away, so the transport's own
    // limit has to end the wait.
    auto transport = OpenTransport(Loopback(*server), Limits(300));
    ipp::Message response;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), kTimeout);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the client really waited; it is 50 ms below the limit to allow
    // for coarse timers. The upper bound shows that the limit ended the wait and not the call's
    // deadline.
    EXPECT_GE(elapsed, std::chrono::milliseconds(250));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(IppTransport, ServerThatStopsMidReplyTimesOut) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest&) {
        ScriptedReply reply;
        // Announces 100 bytes and sends 9. The connection stays open, so the other 91 are waited
        // for until the limit; if the server closed it, the result would be a connection failure.
        reply.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part";
        return reply;
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(300));
    ipp::Message response;
    EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), kTimeout);
}

TEST(IppTransport, ConnectionNobodyAcceptsTimesOut) {
    // The first connections fill the silent listener's queue (and the
    // transports on them time out waiting for a reply); then the handshake
    // itself goes unanswered, and the connect times out.
    testing::SilentListener listener;
    ASSERT_NE(listener.Port(), 0);
    // The accepted streams are kept to the end of the test, because closing them could free places
    // in the listener's queue.
    std::vector<std::unique_ptr<corvane::net::Stream>> queued;
    bool connectTimedOut = false;
    // How many connections a system queues varies, so the loop goes on until one times out, and
    // gives up after 32.
    for (int i = 0; i < 32 && !connectTimedOut; ++i) {
        std::unique_ptr<corvane::net::Stream> stream;
        const auto start = std::chrono::steady_clock::now();
        const corvane::net::Result code = corvane::net::Connect(
            "127.0.0.1", listener.Port(), Clock::now() + std::chrono::milliseconds(200), stream);
        if (code == corvane::net::Result::Ok) {
            // Connected although nobody called accept: the system completes the handshake for
            // connections in the queue.
            queued.push_back(std::move(stream));
            continue;
        }
        EXPECT_EQ(code, corvane::net::Result::Timeout);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        connectTimedOut = true;
    }
    // If all 32 were queued there is no unanswered handshake to test, so the test is skipped and
    // not failed.
    if (!connectTimedOut) GTEST_SKIP() << "this system queued every connection";
    PrinterAddress address;
    address.host = "127.0.0.1";
    address.port = listener.Port();
    ipp::Message response;
    // With the queue full the transport's own connect goes unanswered. A connect that did get
    // through would wait for a reply that never comes, which is a time-out as well.
    EXPECT_EQ(OpenTransport(address, Limits(200))->Exchange("", Request(), response, Soon()), kTimeout);
}

TEST(IppTransport, ReplyCutByTheServerIsAConnectionFailure) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest&) {
        // The close after 9 of 100 bytes shows that the rest cannot come, so the client need not
        // wait for its limit.
        return ScriptedReply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part", true};
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    ipp::Message response;
    EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), kConnectionFailed);
}

struct StatusCase {
    const char* name;
    // A std::string and not a C string, because one of the replies begins with a zero byte.
    std::string reply;
    int32_t expected;
};

TEST(IppTransport, MapsRepliesToResultCodes) {
    const std::string junkIpp = "\x02\x00\x00\x00";
    // 401 and 403 mean access denied, even without framing; the other replies are protocol errors.
    // Both oversize bodies announce 16777217 bytes, one byte over 16 MiB: 1000001 in the chunk
    // line is that number in hexadecimal. No such body follows, so the size must be refused when
    // it is read, as waiting for the body would end in a connection failure. The binary reply
    // gives its length of 8, since it would otherwise end at its first zero.
    const std::vector<StatusCase> cases = {
        {"HTTP 401", HttpReply(401, "no"), kAccessDenied},
        {"HTTP 403", HttpReply(403, ""), kAccessDenied},
        {"HTTP 403 without framing", "HTTP/1.1 403 Forbidden\r\n\r\n", kAccessDenied},
        {"HTTP 404", HttpReply(404, "not here"), kProtocolError},
        {"HTTP 500", HttpReply(500, "oops"), kProtocolError},
        {"HTTP 500 chunked", "HTTP/1.1 500 Error\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         kProtocolError},
        {"HTTP 204", "HTTP/1.1 204 No Content\r\n\r\n", kProtocolError},
        {"garbage", "garbage garbage garbage\r\n\r\n", kProtocolError},
        {"binary garbage", std::string("\x00\x01\x02\x03\r\n\r\n", 8), kProtocolError},
        {"HTTP/2 status line", "HTTP/2 200 OK\r\nContent-Length: 0\r\n\r\n", kProtocolError},
        {"status of two digits", "HTTP/1.1 20 OK\r\nContent-Length: 0\r\n\r\n", kProtocolError},
        {"header without colon", "HTTP/1.1 200 OK\r\nContent-Length 0\r\n\r\n", kProtocolError},
        {"bad content length", "HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n", kProtocolError},
        {"conflicting content lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         kProtocolError},
        {"unknown transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", kProtocolError},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", kProtocolError},
        {"chunk without its CR LF",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n", kProtocolError},
        {"oversize by content length", "HTTP/1.1 200 OK\r\nContent-Length: 16777217\r\n\r\n", kProtocolError},
        {"oversize by chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000001\r\n",
         kProtocolError},
        {"oversize header", "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'x') + "\r\n\r\n", kProtocolError},
        {"200 with a body that is not IPP", HttpReply(200, "<html>hello</html>"), kProtocolError},
        {"200 with a truncated IPP body", HttpReply(200, junkIpp), kProtocolError},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own server, so a reply that spoils the connection cannot affect the
        // next one. Closing after the reply gives the unframed replies an end.
        auto server = LoopbackServer::Start(false, [&](const SeenRequest&) {
            return ScriptedReply{c.reply, true};
        });
        ASSERT_TRUE(server);
        auto transport = OpenTransport(Loopback(*server), Limits(kWait));
        ipp::Message response;
        EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), c.expected);
    }
}

TEST(IppTransport, OversizeReplyWithoutFramingIsAProtocolError) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest&) {
        // One byte over 16 MiB with no length announced, so the cap has to be applied while the
        // body is being read.
        return ScriptedReply{"HTTP/1.0 200 OK\r\n\r\n" + std::string(16 * 1024 * 1024 + 1, 'x'), true};
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(20000));
    ipp::Message response;
    EXPECT_EQ(transport->Exchange("", Request(), response, Soon()), kProtocolError);
}

TEST(IppTransport, TalksToAnIpv6LoopbackServer) {
    auto server = LoopbackServer::Start(true, Ok);
    // No server means that the machine has no IPv6 loopback, which says nothing about the
    // transport.
    if (!server) GTEST_SKIP() << "no ::1 on this machine";
    const std::optional<PrinterAddress> address =
        ParsePrinterAddress("ipp://[::1]:" + std::to_string(server->Port()) + "/ipp/print");
    ASSERT_TRUE(address);
    auto transport = OpenTransport(*address, Limits(kWait));
    ipp::Message response;
    ASSERT_EQ(transport->Exchange("", Request(), response, Soon()), kOk);
    EXPECT_EQ(PrinterName(response), "loopback");
    // The brackets have to stay in the Host header: without them the colons of the address could
    // not be told from the one before the port.
    EXPECT_NE(
        server->Requests().at(0).head.find("\r\nHost: [::1]:" + std::to_string(server->Port()) + "\r\n"),
        std::string::npos);
}

TEST(IppTransport, FetchesPathsAndAbsoluteUris) {
    auto server = LoopbackServer::Start(false, [](const SeenRequest& r) {
        // Cuts the target out of the request line. In "GET /missing HTTP/1.1" it starts at 4 and
        // the next space is at 12, so 8 characters are taken.
        const std::string path = r.head.substr(4, r.head.find(' ', 4) - 4);
        if (path == "/missing") return ScriptedReply{HttpReply(404, "")};
        if (path == "/secret") return ScriptedReply{HttpReply(401, "")};
        return ScriptedReply{HttpReply(200, "strings of " + path)};
    });
    ASSERT_TRUE(server);
    auto transport = OpenTransport(Loopback(*server), Limits(kWait));
    std::string body;
    // A bare path is fetched from the printer the transport was opened for.
    ASSERT_EQ(transport->Fetch("/en.strings", body, Soon()), kOk);
    EXPECT_EQ(body, "strings of /en.strings");
    const std::string port = std::to_string(server->Port());
    ASSERT_EQ(transport->Fetch("http://127.0.0.1:" + port + "/de.strings", body, Soon()), kOk);
    EXPECT_EQ(body, "strings of /de.strings");
    // An ipp URI is fetched with a plain GET like an http one, on the same connection, since host
    // and port are the same.
    ASSERT_EQ(transport->Fetch("ipp://127.0.0.1:" + port + "/fr.strings", body, Soon()), kOk);
    EXPECT_EQ(body, "strings of /fr.strings");
    EXPECT_EQ(server->Connections(), 1) << "the same server's connection is used again";
    EXPECT_EQ(server->Requests().at(0).head.rfind("GET /en.strings HTTP/1.1\r\n", 0), 0u);

    // Another server gets a connection of its own.
    auto other = LoopbackServer::Start(
        false, [](const SeenRequest&) { return ScriptedReply{HttpReply(200, "other")}; });
    ASSERT_TRUE(other);
    // The URI names localhost, and the Host header checked below has to repeat that name and not
    // the printer's address.
    ASSERT_EQ(
        transport->Fetch("http://localhost:" + std::to_string(other->Port()) + "/it.strings", body, Soon()),
        kOk);
    EXPECT_EQ(body, "other");
    EXPECT_NE(
        other->Requests().at(0).head.find("\r\nHost: localhost:" + std::to_string(other->Port()) + "\r\n"),
        std::string::npos);
    ASSERT_EQ(transport->Fetch("/en.strings", body, Soon()), kOk);
    // Still one connection: the fetch from the other server did not cost the printer its kept
    // connection.
    EXPECT_EQ(server->Connections(), 1);

    EXPECT_EQ(transport->Fetch("/missing", body, Soon()), kProtocolError);
    EXPECT_EQ(transport->Fetch("/secret", body, Soon()), kAccessDenied);
    // The last good fetch left text in the string, so an empty body shows that a failed fetch
    // clears it and a caller cannot take old text for the new file.
    EXPECT_TRUE(body.empty());
    // Without a scheme the text is neither a path, which starts with a slash, nor an absolute URI.
    EXPECT_EQ(transport->Fetch("127.0.0.1:" + port + "/x", body, Soon()), kProtocolError);
    EXPECT_EQ(transport->Fetch("ftp://127.0.0.1/x", body, Soon()), kProtocolError);
    // Exchange takes an empty path as the default resource, but for a fetch there is no default
    // and it is refused.
    EXPECT_EQ(transport->Fetch("", body, Soon()), kProtocolError);
}

}  // namespace
}  // namespace ippbridge::net
