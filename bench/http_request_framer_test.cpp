// The framer behind the benchmark's request counts: requests are found by
// their framing, not by text that looks like a request inside a body.
#include "http_request_framer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vezavodi::bench {
namespace {

// A body that reads like a request line: only framing tells it apart.
const std::string kLookalikeBody = "POST /ipp/print HTTP/1.1\r\nContent-Length: 0\r\n\r\n";

// The length header is written in lower case, so these requests are framed only if header names
// match regardless of case.
std::string Post(const std::string& body) {
    return "POST /ipp/print HTTP/1.1\r\nHost: 127.0.0.1:631\r\ncontent-length: " +
           std::to_string(body.size()) + "\r\nContent-Type: application/ipp\r\n\r\n" + body;
}

// The callback captures this, so a Recorder must stay where it was built. It stores copies, as the
// view it gets points into the framer's own buffer.
struct Recorder {
    std::vector<std::string> methods;
    HttpRequestFramer framer{[this](std::string_view method) { methods.emplace_back(method); }};
};

TEST(HttpRequestFramerTest, CountsRequestsByContentLengthNotByLookalikeBodies) {
    Recorder recorder;
    // The explicit size 4 keeps the zero bytes, which would otherwise end the string early.
    EXPECT_TRUE(recorder.framer.Feed(Post(kLookalikeBody) + Post(std::string("\x02\x00\x00\x0b", 4))));
    EXPECT_EQ(recorder.methods, (std::vector<std::string>{"POST", "POST"}));
}

TEST(HttpRequestFramerTest, FramesAStreamFedOneByteAtATime) {
    Recorder recorder;
    const std::string stream =
        Post(kLookalikeBody) + "GET /en.strings HTTP/1.1\r\nHost: x\r\n\r\n" + Post("");
    // Partial lines and the remaining body length have to survive from one call to the next. The
    // GET carries no length, so the next request begins right after its blank line.
    for (char c : stream) ASSERT_TRUE(recorder.framer.Feed(std::string_view(&c, 1)));
    EXPECT_EQ(recorder.methods, (std::vector<std::string>{"POST", "GET", "POST"}));
}

TEST(HttpRequestFramerTest, FollowsChunkedBodies) {
    Recorder recorder;
    // The size 10 is hexadecimal and matches the 16 characters taken from the body. Read as
    // decimal, it would leave 6 characters where a line end is due, and the stream would break.
    const std::string chunked = "POST /ipp/print HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                std::string("10;ext=1\r\n") + kLookalikeBody.substr(0, 16) + "\r\n" +
                                "0\r\n" + "Trailer-Field: x\r\n\r\n";
    EXPECT_TRUE(recorder.framer.Feed(chunked + Post("")));
    EXPECT_EQ(recorder.methods, (std::vector<std::string>{"POST", "POST"}));
}

TEST(HttpRequestFramerTest, StopsCountingAtABadLength) {
    Recorder recorder;
    // The bad length fails on its own line, before the blank line that would report the method, so
    // not even this first POST is recorded. The second Feed checks that the framer stays broken.
    EXPECT_FALSE(recorder.framer.Feed("POST / HTTP/1.1\r\nContent-Length: 12x\r\n\r\n" + Post("")));
    EXPECT_FALSE(recorder.framer.Feed(Post("")));
    EXPECT_TRUE(recorder.methods.empty());
}

TEST(HttpRequestFramerTest, StopsCountingAtAnOverlongLine) {
    Recorder recorder;
    // The line never ends, so the limit of 8192 characters has to trip while it is still being
    // collected.
    EXPECT_FALSE(recorder.framer.Feed("POST /" + std::string(10000, 'a')));
    EXPECT_TRUE(recorder.methods.empty());
}

}  // namespace
}  // namespace vezavodi::bench
