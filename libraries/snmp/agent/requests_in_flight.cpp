#include "agent/requests_in_flight.h"

#include <algorithm>

#include "library_kit/net_result_code.h"

namespace snmpbridge::net {

RetryPolicy RetriesWithin(std::chrono::milliseconds replyLimit) {
    const RetryPolicy defaults;
    return {std::min(defaults.firstWait, replyLimit), std::min(defaults.longestWait, replyLimit)};
}

RequestsInFlight::RequestsInFlight(std::size_t slots, RetryPolicy retries, int32_t& sent)
    : slots_(slots), retries_(retries), sent_(sent) {}

void RequestsInFlight::Put(std::size_t slot, std::string datagram) {
    Slot& put = slots_[slot];
    put.datagram = std::move(datagram);
    put.waiting = true;
    put.sent = false;
    put.due = Clock::time_point::min();
}

bool RequestsInFlight::AnyWaiting() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.waiting; });
}

corvane::net::Result RequestsInFlight::SendDue(DatagramSocket& socket, Clock::time_point now) {
    for (Slot& slot : slots_) {
        if (!slot.waiting || slot.due > now) continue;
        ++sent_;
        if (const corvane::net::Result sent = socket.Send(slot.datagram); sent != corvane::net::Result::Ok)
            return sent;
        slot.wait = slot.sent ? std::min(slot.wait * 2, retries_.longestWait) : retries_.firstWait;
        slot.sent = true;
        slot.due = now + slot.wait;
    }
    return corvane::net::Result::Ok;
}

Clock::time_point RequestsInFlight::NextDue() const {
    Clock::time_point next = Clock::time_point::max();
    for (const Slot& slot : slots_) {
        if (slot.waiting) next = std::min(next, slot.due);
    }
    return next;
}

int32_t RequestsInFlight::Await(AgentChannel::Lease& lease, std::string_view& datagram,
                                Clock::time_point deadline) {
    // Opened here: an earlier exchange may have discarded it.
    if (const int32_t opened = lease.Open(); opened != kOk) return opened;
    DatagramSocket& socket = lease.Socket();
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return kTimeout;
        if (const corvane::net::Result sent = SendDue(socket, now); sent != corvane::net::Result::Ok) {
            lease.Discard();
            return corvane::kit::NetResultCode(sent);
        }
        const corvane::net::Result received = socket.Receive(datagram, std::min(deadline, NextDue()));
        if (received == corvane::net::Result::Timeout) continue;  // something is due, or the deadline passed
        if (received != corvane::net::Result::Ok) {
            lease.Discard();
            return corvane::kit::NetResultCode(received);
        }
        return kOk;
    }
}

}  // namespace snmpbridge::net
