// Replies of a hostile printer, served on loopback: a reply whose decoded form
// would be many times its size is refused with the protocol error, not held.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ipp/ipp_codec.h"
#include "loopback_server.h"
#include "transport/ipp_transport.h"

namespace ippbridge::net {
namespace {

using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::SeenRequest;

// A successful reply whose printer group holds `count` integer values of one attribute.
std::string ReplyOfIntegers(std::size_t count) {
    ipp::Message reply;
    ipp::Attribute attribute{"marker-levels", {}};
    attribute.values.assign(count, ipp::Value::Integer(-2));
    reply.groups.push_back({ipp::GroupTag::Printer, {std::move(attribute)}});
    return ipp::Encode(reply);
}

int32_t ExchangeWith(const std::string& body) {
    auto server = LoopbackServer::Start(false, [&body](const SeenRequest&) {
        return ScriptedReply{"HTTP/1.0 200 OK\r\nContent-Type: application/ipp\r\n\r\n" + body, true};
    });
    if (!server) return kConnectionFailed;
    PrinterAddress address;
    address.host = "127.0.0.1";
    address.port = server->Port();
    constexpr std::chrono::milliseconds kWait(20000);
    auto transport = OpenTransport(address, UniformTimeouts(kWait));
    ipp::Message response;
    const int32_t result = transport->Exchange(
        "", ipp::MakeRequest(ipp::Operation::GetPrinterAttributes, 1, "ipp://127.0.0.1/ipp/print"), response,
        Clock::now() + kWait);
    if (result != kOk) {
        EXPECT_TRUE(response.groups.empty());
    }
    return result;
}

TEST(HostileReply, DecodedSizeIsCappedWithTheProtocolError) {
    // 3 MB of 9-byte values: unchecked, about 40 MB decoded.
    EXPECT_EQ(ExchangeWith(ReplyOfIntegers(ipp::DecodeLimits{}.items + 1)), kProtocolError);
    EXPECT_EQ(ExchangeWith(ReplyOfIntegers(10000)), kOk);
}

}  // namespace
}  // namespace ippbridge::net
