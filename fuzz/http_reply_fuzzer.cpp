// The network layer's HTTP client (net/http_client.h) reading any reply, cut
// into reads of the fuzzer's choosing, twice on one client (so a kept
// connection and the resend are tried too): every input ends with a result
// code, bodies stay within the body cap, and bytes already parsed are never
// kept (what the reader holds stays under a header line and two reads).
//
// Input: one byte n, then n + 1 read sizes of one byte each (size = byte + 1;
// 255 reads as much as the client asks), then the reply's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "net/http_client.h"
#include "scripted_stream.h"

using vezavodi::fuzz::Require;
namespace net = corvane::net;
using net::Result;

namespace {

constexpr std::size_t kMostHeld = 3u * 64u * 1024u;

bool IsTransportCode(Result code) {
    return code == Result::Ok || code == Result::ConnectionFailed || code == Result::ProtocolError ||
           code == Result::Timeout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t count = std::size_t{data[0]} + 1;
    if (size < 1 + count) return 0;
    std::vector<std::size_t> reads;
    for (std::size_t i = 0; i < count; ++i)
        reads.push_back(data[1 + i] == 255 ? std::size_t{1} << 20 : std::size_t{data[1 + i]} + 1);
    const std::string reply(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);

    net::HttpClient client(
        [&](net::Clock::time_point, std::unique_ptr<net::Stream>& stream) {
            stream = std::make_unique<ippbridge::net::testing::ScriptedStream>(reply, reads);
            return Result::Ok;
        },
        "printer:631", net::kDefaultTimeouts);
    for (int request = 0; request < 2; ++request) {
        net::HttpReply answer;
        const Result code = client.Request("POST", "/ipp/print", "application/ipp", "request", answer,
                                           net::Clock::now() + net::kDefaultTimeouts.call);
        Require(IsTransportCode(code), "a reply gave a code the transport does not answer with");
        Require(answer.body.size() <= net::kMaxReplyBytes, "a body past the cap was kept");
        Require(client.LargestBuffer() <= kMostHeld, "the reader kept bytes it had parsed");
        if (code == Result::Ok)
            Require(answer.status >= 200 && answer.status <= 999, "a final status out of range");
    }
    Require(client.ConnectionsMade() <= 4, "more than one resend per request");
    return 0;
}
