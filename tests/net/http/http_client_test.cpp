// The HTTP client's framing against hostile replies: what a reply can make it
// hold, how long it can keep it, and lengths that do not fit 32 bits.
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http_replies.h"
#include "ippbridge/timeouts.h"
#include "loopback_server.h"
#include "scripted_stream.h"

namespace ippbridge::net {
namespace {

using corvane::net::HttpClient;
using corvane::net::HttpReply;
using corvane::net::Result;
using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::ScriptedStream;

// These tests feed HttpClient replies fixed beforehand and check the Result, the body and
// LargestBuffer(). The framing cases run over ScriptedStream, which opens no socket and ignores
// deadlines. The two trickle cases need time to pass, so they use a LoopbackServer over TCP.
// Requests go through Get, whose generous default deadline keeps time out of the framing results.
constexpr auto kPatient = std::chrono::seconds(20);  // limits a healthy reply never meets

// A client whose every connection reads `bytes` in reads of `reads` in turn.
HttpClient ScriptedClient(const std::string& bytes, std::vector<std::size_t> reads,
                          const Timeouts& timeouts = UniformTimeouts(kPatient)) {
    // The connector captures copies because the client outlives this call and `bytes` may refer to
    // a temporary.
    return HttpClient(
        [bytes, reads](Clock::time_point, std::unique_ptr<corvane::net::Stream>& stream) {
            stream = std::make_unique<ScriptedStream>(bytes, reads);
            return Result::Ok;
        },
        "printer:631", timeouts);
}

// The default deadline is worked out anew at each call, so its 20 seconds start with the request.
Result Get(HttpClient& client, HttpReply& reply, Clock::time_point deadline = Clock::now() + kPatient) {
    return client.Request("GET", "/", {}, {}, reply, deadline);
}

// The head ends with its blank line, so whatever is appended starts at a chunk size line.
const char kChunkedHead[] = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

TEST(HttpClient, ChunkedReplyReadInsideItsSizeLinesKeepsOnlyWhatIsUnparsed) {
    std::string body(256 * 1024, '\0');
    // A changing pattern shows a lost, doubled or misplaced byte, which a body of one repeated
    // letter would hide unless its length changed.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    // Reads of 2, 3 and 5 bytes end inside the size lines of 7-byte chunks again and again.
    HttpClient client = ScriptedClient(testing::ChunkedReply(body, 7), {2, 3, 5});
    HttpReply reply;
    ASSERT_EQ(Get(client, reply), Result::Ok);
    EXPECT_EQ(reply.body, body);
    EXPECT_LE(client.LargestBuffer(), 64u) << "parsed bytes are dropped as the reply is read";
}

TEST(HttpClient, LargeReadsHoldAtMostOneReadBesidesTheBody) {
    const std::string body(3 * 1024 * 1024, 'b');
    // With no read sizes given, the stream fills whatever capacity the client offers, so the
    // client's own read size is what gets measured.
    HttpClient client = ScriptedClient(testing::ChunkedReply(body, 1000), {});
    HttpReply reply;
    ASSERT_EQ(Get(client, reply), Result::Ok);
    EXPECT_EQ(reply.body.size(), body.size());
    // The bound is 131072 bytes; the 3 MiB body is 24 times that, so a reply gathered whole before
    // parsing would fail here.
    EXPECT_LE(client.LargestBuffer(), 2u * 64u * 1024u);
}

struct FramingCase {
    const char* name;
    std::string reply;
    Result expected;
};

TEST(HttpClient, RefusesLengthsAndFramingThatDoNotFit) {
    std::string extensions;  // chunk extensions: 32 MiB on the wire for a 32 KiB body
    // Each chunk takes 1007 bytes on the wire for one byte of body, so the wire cap is passed
    // while the body is still small.
    const std::string oneChunk = "1;" + std::string(1000, 'e') + "\r\nx\r\n";
    while (extensions.size() <= corvane::net::kMaxWireBytes) extensions += oneChunk;
    std::string interim;
    for (int i = 0; i < 20; ++i) interim += "HTTP/1.1 100 Continue\r\n\r\n";
    // Where a reply also ends early, ProtocolError shows that the client refused it before
    // noticing the close, which would give ConnectionFailed. Chunk sizes 800000 and 800001 (hex)
    // add up to 16777217, one more than 16 MiB, and the second must be refused from its size line
    // since no data follows. The last case has 15 digits but a value of 3, so digits alone are no
    // reason to refuse.
    const std::vector<FramingCase> cases = {
        {"Content-Length of 2^32 + 1 (1 where size_t has 32 bits)",
         "HTTP/1.1 200 OK\r\nContent-Length: 4294967297\r\n\r\nx", Result::ProtocolError},
        {"Content-Length of 15 digits", "HTTP/1.1 200 OK\r\nContent-Length: 999999999999999\r\n\r\n",
         Result::ProtocolError},
        {"Content-Length of 16 digits", "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000000\r\n\r\n",
         Result::ProtocolError},
        {"chunk size of 2^32 + 1", std::string(kChunkedHead) + "100000001\r\nx\r\n0\r\n\r\n",
         Result::ProtocolError},
        {"chunk size of 15 hex digits", std::string(kChunkedHead) + "fffffffffffffff\r\n",
         Result::ProtocolError},
        {"chunk sizes adding up past the body cap",
         std::string(kChunkedHead) + "800000\r\n" + std::string(0x800000, 'x') + "\r\n800001\r\n",
         Result::ProtocolError},
        {"chunk size line without end", std::string(kChunkedHead) + std::string(2000, '1'),
         Result::ProtocolError},
        {"framing past the wire cap", kChunkedHead + extensions, Result::ProtocolError},
        {"endless interim replies", interim, Result::ProtocolError},
        {"reply cut inside a chunk", std::string(kChunkedHead) + "10\r\nabc", Result::ConnectionFailed},
        {"length within bounds", "HTTP/1.1 200 OK\r\nContent-Length: 000000000000003\r\n\r\nabc", Result::Ok},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case keeps one reply's largest buffer out of the next check.
        HttpClient client = ScriptedClient(c.reply, {4096});
        HttpReply reply;
        EXPECT_EQ(Get(client, reply), c.expected);
        EXPECT_LE(client.LargestBuffer(), 2u * 64u * 1024u);
    }
}

TEST(HttpClient, TricklingReplyIsCutAtTheDeadline) {
    // A byte of body every few milliseconds, for ever: each read comes well
    // within the reply time-out, but the reply never ends.
    auto server = LoopbackServer::Start(false, [](const testing::SeenRequest&) {
        ScriptedReply reply;
        reply.bytes = kChunkedHead;
        reply.repeatForever = "1\r\nx\r\n";
        // Pieces of 2 split the 6-byte chunk as "1\r", "\nx", "\r\n", so the size line's end is
        // itself divided.
        reply.pieceSize = 2;
        reply.pauseMilliseconds = 2;
        return reply;
    });
    ASSERT_TRUE(server);
    HttpClient client(corvane::net::TcpConnector("127.0.0.1", server->Port()), "127.0.0.1",
                      UniformTimeouts(kPatient));
    HttpReply reply;
    // The time-outs are all 20 seconds, so the 300 ms deadline is the limit that should end this
    // call.
    EXPECT_EQ(Get(client, reply, Clock::now() + std::chrono::milliseconds(300)), Result::Timeout);
}

TEST(HttpClient, ReplyTimeOutEndsATrickleWithinTheCallsDeadline) {
    auto server = LoopbackServer::Start(false, [](const testing::SeenRequest&) {
        ScriptedReply reply;
        // The header line never ends, so the wait is in the head, not in the body as above.
        reply.bytes = "HTTP/1.1 200 OK\r\nX-Slow: ";
        reply.repeatForever = "y";
        reply.pauseMilliseconds = 5;
        return reply;
    });
    ASSERT_TRUE(server);
    // The limits are swapped here: 300 ms for the reply, 20 seconds for the call. A time-out
    // restarted by every byte would not run out, as bytes keep coming about 5 ms apart.
    HttpClient client(corvane::net::TcpConnector("127.0.0.1", server->Port()), "127.0.0.1",
                      Timeouts{kPatient, std::chrono::milliseconds(300), kPatient});
    HttpReply reply;
    EXPECT_EQ(Get(client, reply), Result::Timeout);
}

}  // namespace
}  // namespace ippbridge::net
