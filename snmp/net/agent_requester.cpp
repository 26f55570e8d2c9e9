#include "agent_requester.h"

#include <algorithm>
#include <random>

#include "snmp_codec.h"

namespace snmpbridge::net {
namespace {

// A request id hard to guess from outside, so that a forged reply must see
// the request to answer it.
int32_t RandomRequestId() {
    std::random_device device;
    // The mask and the 1 give a start from 1 to 0x40000000, positive and well below the point
    // where NextId wraps.
    return static_cast<int32_t>(device() & 0x3FFFFFFF) + 1;
}

// What a kept binding counts against kMaxWalkBytes.
std::size_t SizeOf(const snmp::VarBind& binding) {
    // A name of 10 parts with a 6-byte string and no OID value counts 10 * 4 + 6 = 46.
    return (binding.name.size() + binding.value.oid.size()) * sizeof(uint32_t) + binding.value.bytes.size();
}

bool Answers(const snmp::Message& reply, const AgentAddress& address, int32_t requestId) {
    return reply.version == address.version && reply.community == address.community.Reveal() &&
           reply.pdu.type == snmp::PduType::Response && reply.pdu.requestId == requestId;
}

}  // namespace

RetryPolicy RetriesWithin(std::chrono::milliseconds replyLimit) {
    const RetryPolicy defaults;
    // A limit of 3000 ms gives waits of 1000 and 3000 ms; a limit of 500 ms gives 500 for both.
    return {std::min(defaults.firstWait, replyLimit), std::min(defaults.longestWait, replyLimit)};
}

int32_t OpenAgentSocket(const AgentAddress& address, std::unique_ptr<DatagramSocket>& socket) {
    return OpenDatagramSocket(address.host, address.port, socket);
}

AgentRequester::AgentRequester(AgentAddress address, SocketOpener open, RetryPolicy retries)
    : address_(std::move(address)),
      open_(std::move(open)),
      retries_(retries),
      nextRequestId_(RandomRequestId()) {}

int32_t AgentRequester::Open() {
    // Later exchanges reuse the socket. As long as opening leaves socket_ empty, the next Exchange
    // tries again.
    if (socket_) return kOk;
    if (!open_) return kConnectionFailed;
    return open_(address_, socket_);
}

int32_t AgentRequester::NextId() {
    const int32_t id = nextRequestId_;
    // Wraps to 1 rather than overflowing the signed counter, so ids stay positive. Message ids and
    // request ids are both drawn from here.
    nextRequestId_ = nextRequestId_ == 0x7FFFFFFF ? 1 : nextRequestId_ + 1;
    return id;
}

// With the default waits and 10 s to the deadline, the datagram goes out at 0, 1, 3 and 7 s, and
// the last wait is cut to 3 s. A deadline already past gives kTimeout with nothing sent, and a
// socket error ends the exchange without another try.
int32_t AgentRequester::Transact(const std::string& datagram, const Judge& judge,
                                 Clock::time_point deadline) {
    auto wait = retries_.firstWait;
    while (Clock::now() < deadline) {
        ++sent_;
        if (const int32_t sent = socket_->Send(datagram); sent != kOk) return sent;
        const Clock::time_point attemptEnd = std::min(deadline, Clock::now() + wait);
        for (;;) {
            std::string bytes;
            const int32_t received = socket_->Receive(bytes, attemptEnd);
            if (received == kTimeout) break;  // sent again, while the deadline allows
            if (received != kOk) return received;
            // A dropped datagram neither causes a resend nor extends attemptEnd; the loop goes on
            // listening for the rest of this wait.
            if (const auto result = judge(bytes)) return *result;
        }
        wait = std::min(wait * 2, retries_.longestWait);
    }
    return kTimeout;
}

int32_t AgentRequester::Exchange(snmp::Pdu request, snmp::Pdu& response, Clock::time_point deadline) {
    if (const int32_t opened = Open(); opened != kOk) return opened;
    if (address_.version == snmp::Version::V3) return ExchangeUsm(std::move(request), response, deadline);
    return ExchangeCommunity(std::move(request), response, deadline);
}

int32_t AgentRequester::ExchangeCommunity(snmp::Pdu request, snmp::Pdu& response,
                                          Clock::time_point deadline) {
    request.requestId = NextId();
    snmp::Message message;
    message.version = address_.version;
    message.community = std::string(address_.community.Reveal());
    message.pdu = std::move(request);
    const int32_t requestId = message.pdu.requestId;
    return Transact(
        snmp::Encode(message),
        [&](std::string_view bytes) -> std::optional<int32_t> {
            snmp::Message reply;
            if (!snmp::Decode(bytes, reply).ok || !Answers(reply, address_, requestId)) return std::nullopt;
            response = std::move(reply.pdu);
            return kOk;
        },
        deadline);
}

int32_t AgentRequester::ExchangeUsm(snmp::Pdu request, snmp::Pdu& response, Clock::time_point deadline) {
    if (!usm_) usm_ = std::make_unique<usm::UsmSession>(address_.user);
    const auto judged = [this](usm::Verdict verdict) -> std::optional<int32_t> {
        switch (verdict) {
            case usm::Verdict::Drop:
                return std::nullopt;
            case usm::Verdict::Refused:
                return usm_->RefusalCode();
            case usm::Verdict::Answer:
            case usm::Verdict::Resync:
                break;
        }
        return kOk;
    };
    if (!usm_->Discovered()) {
        const int32_t messageId = NextId();
        const int32_t discovered = Transact(
            usm_->DiscoveryRequest(messageId, NextId()),
            [&](std::string_view bytes) { return judged(usm_->TakeDiscovery(bytes, messageId)); }, deadline);
        if (discovered != kOk) return discovered;
    }
    request.requestId = NextId();
    // At most one more request after the agent has reported its clock.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int32_t messageId = NextId();
        const auto datagram = usm_->Request(request, messageId);
        if (!datagram) return corvane::kSystemError;
        bool resync = false;
        const int32_t result = Transact(
            *datagram,
            [&](std::string_view bytes) {
                const usm::Verdict verdict = usm_->TakeReply(bytes, messageId, request.requestId, response);
                resync = verdict == usm::Verdict::Resync;
                return judged(verdict);
            },
            deadline);
        if (result != kOk || !resync) return result;
    }
    return corvane::kProtocolError;  // out of the agent's time window even with its own clock
}

int32_t AgentRequester::Walk(const snmp::Oid& root, std::vector<snmp::VarBind>& rows,
                             Clock::time_point deadline) {
    rows.clear();
    std::size_t bytes = 0;
    snmp::Oid current = root;
    int32_t repetitions = kBulkRepetitions;
    while (rows.size() < kMaxWalkRows) {
        snmp::Pdu request;
        if (address_.version != snmp::Version::V1) {
            request.type = snmp::PduType::GetBulk;
            request.errorStatus = 0;  // non-repeaters
            request.errorIndex = repetitions;
        } else {
            request.type = snmp::PduType::GetNext;
        }
        request.varBinds.push_back({current, snmp::Value{}});
        snmp::Pdu response;
        if (const int32_t result = Exchange(request, response, deadline); result != kOk) return result;
        // Asks again from the same `current` with half the repetitions, 32, 16, 8 and so on, and
        // keeps the lower number for the rest of the walk. At 1, tooBig falls through to
        // kGeneralFailure.
        if (response.errorStatus == snmp::error::kTooBig && repetitions > 1) {
            repetitions /= 2;
            continue;
        }
        if (response.errorStatus == snmp::error::kNoSuchName && address_.version == snmp::Version::V1) {
            return kOk;  // v1: past the last object
        }
        if (response.errorStatus != snmp::error::kNoError) return corvane::kGeneralFailure;
        if (response.varBinds.empty()) return kOk;
        for (snmp::VarBind& binding : response.varBinds) {
            if (binding.value.IsException() || !snmp::OidStartsWith(binding.name, root)) return kOk;
            // Names must strictly increase; an agent that repeated one would otherwise keep the
            // walk going round.
            if (!(binding.name > current)) return corvane::kProtocolError;
            bytes += SizeOf(binding);
            // The binding that crosses the limit is not kept, and the cut table still returns kOk.
            if (bytes > kMaxWalkBytes) return kOk;
            // Copied before the move below empties the binding; the next request continues after
            // this name.
            current = binding.name;
            rows.push_back(std::move(binding));
            if (rows.size() == kMaxWalkRows) break;
        }
    }
    return kOk;
}

}  // namespace snmpbridge::net
