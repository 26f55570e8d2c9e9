// The requests of one lease that wait for their replies, one per slot: each
// sent at the next Await and sent again on a schedule of its own (RetryPolicy)
// until its caller ends it or puts the next request in its place. One socket
// receives the replies of all; the caller matches them to their slots.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agent/agent_channel.h"

namespace snmpbridge::net {

struct RetryPolicy {
    std::chrono::milliseconds firstWait{1000};    // before the first retransmission
    std::chrono::milliseconds longestWait{8000};  // each later wait doubles, up to this
};

// The default waits, none longer than `replyLimit`.
RetryPolicy RetriesWithin(std::chrono::milliseconds replyLimit);

class RequestsInFlight {
public:
    // `slots` slots, none waiting; every datagram sent is counted in `sent`.
    RequestsInFlight(std::size_t slots, RetryPolicy retries, int32_t& sent);

    // `datagram` waits in `slot` from now on, in place of what it held: sent
    // at the next Await, then again after each wait.
    void Put(std::size_t slot, std::string datagram);
    // `slot` waits no more.
    void End(std::size_t slot) { slots_[slot].waiting = false; }
    bool Waiting(std::size_t slot) const { return slots_[slot].waiting; }
    bool AnyWaiting() const;
    std::size_t Size() const { return slots_.size(); }

    // Sends what is due (new requests, and those whose wait is over), then
    // receives until the next one is due, and so on until a datagram comes
    // (kOk, `datagram` the socket's buffer, valid until the next Await) or
    // the deadline passes (kTimeout). A socket that cannot be opened gives
    // why; one that fails is discarded and gives its failure.
    int32_t Await(AgentChannel::Lease& lease, std::string_view& datagram, Clock::time_point deadline);

private:
    struct Slot {
        std::string datagram;
        bool waiting = false;
        bool sent = false;  // once: later sends double the wait
        Clock::time_point due{};
        std::chrono::milliseconds wait{0};
    };

    corvane::net::Result SendDue(DatagramSocket& socket, Clock::time_point now);
    Clock::time_point NextDue() const;

    std::vector<Slot> slots_;
    RetryPolicy retries_;
    int32_t& sent_;
};

}  // namespace snmpbridge::net
