// A wait for a datagram that never comes ends at its deadline, not before:
// a wait cut short of it would send its caller round again with no wait at
// all until the deadline had passed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "net/datagram_socket.h"
#include "net/socket_basics.h"

namespace corvane::net {
namespace {

TEST(SocketWait, AReceiveWithNothingToReadEndsAtItsDeadlineNotBefore) {
    ASSERT_TRUE(StartSockets());
    // A port of the discard service: nothing there answers.
    std::unique_ptr<DatagramSocket> socket;
    ASSERT_EQ(OpenDatagramSocket("127.0.0.1", 9, socket), Result::Ok);
    for (const auto left :
         {std::chrono::microseconds(300), std::chrono::microseconds(1500), std::chrono::microseconds(7700)}) {
        const Clock::time_point deadline = Clock::now() + left;
        std::string_view datagram;
        EXPECT_EQ(socket->Receive(datagram, deadline), Result::Timeout);
        const auto early = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        EXPECT_LE(early.count(), 0) << "a wait of " << left.count() << " µs ended " << early.count()
                                    << " µs before its deadline";
    }
}

TEST(SocketWait, MillisecondsLeftStayWithinTheirBounds) {
    EXPECT_EQ(MillisecondsLeft(Clock::now() - std::chrono::seconds(1)), 0);
    EXPECT_EQ(MillisecondsLeft(Clock::time_point::max()), INT32_MAX);
}

}  // namespace
}  // namespace corvane::net
