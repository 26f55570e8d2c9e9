#include "agent/agent_requester.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "ber/snmp_codec.h"
#include "library_kit/net_result_code.h"

namespace snmpbridge::net {
namespace {

// What a kept binding counts against kMaxWalkBytes.
std::size_t SizeOf(const snmp::VarBind& binding) {
    return (binding.name.size() + binding.value.oid.size()) * sizeof(uint32_t) + binding.value.bytes.size();
}

bool Answers(const snmp::Message& reply, const AgentAddress& address, int32_t requestId) {
    return reply.version == address.version && reply.community == address.community.Reveal() &&
           reply.pdu.type == snmp::PduType::Response && reply.pdu.requestId == requestId;
}

}  // namespace

RetryPolicy RetriesWithin(std::chrono::milliseconds replyLimit) {
    const RetryPolicy defaults;
    return {std::min(defaults.firstWait, replyLimit), std::min(defaults.longestWait, replyLimit)};
}

AgentRequester::AgentRequester(AgentAddress address, SocketOpener open, RetryPolicy retries)
    : AgentRequester(std::make_shared<AgentChannel>(std::move(address), std::move(open)), retries) {}

AgentRequester::AgentRequester(std::shared_ptr<AgentChannel> channel, RetryPolicy retries)
    : channel_(std::move(channel)), retries_(retries) {}

template <typename Judge>
int32_t AgentRequester::Transact(AgentChannel::Lease& lease, const std::string& datagram, Judge&& judge,
                                 Clock::time_point deadline) {
    // Opened here too: an earlier transaction of the exchange may have discarded it.
    if (const int32_t opened = lease.Open(); opened != kOk) return opened;
    DatagramSocket& socket = lease.Socket();
    auto wait = retries_.firstWait;
    while (Clock::now() < deadline) {
        ++sent_;
        if (const corvane::net::Result sent = socket.Send(datagram); sent != corvane::net::Result::Ok) {
            lease.Discard();
            return corvane::kit::NetResultCode(sent);
        }
        const Clock::time_point attemptEnd = std::min(deadline, Clock::now() + wait);
        for (;;) {
            std::string_view bytes;
            const corvane::net::Result received = socket.Receive(bytes, attemptEnd);
            if (received == corvane::net::Result::Timeout) break;  // sent again, while the deadline allows
            if (received != corvane::net::Result::Ok) {
                lease.Discard();
                return corvane::kit::NetResultCode(received);
            }
            if (const std::optional<int32_t> result = judge(bytes)) return *result;
        }
        wait = std::min(wait * 2, retries_.longestWait);
    }
    return kTimeout;
}

int32_t AgentRequester::Exchange(snmp::Pdu request, snmp::Pdu& response, Clock::time_point deadline) {
    AgentChannel::Lease lease(*channel_);
    if (Address().version == snmp::Version::V3)
        return ExchangeUsm(lease, std::move(request), response, deadline);
    return ExchangeCommunity(lease, std::move(request), response, deadline);
}

int32_t AgentRequester::ExchangeCommunity(AgentChannel::Lease& lease, snmp::Pdu request, snmp::Pdu& response,
                                          Clock::time_point deadline) {
    const AgentAddress& address = Address();
    request.requestId = lease.NextId();
    snmp::Message message;
    message.version = address.version;
    message.community = std::string(address.community.Reveal());
    message.pdu = std::move(request);
    const int32_t requestId = message.pdu.requestId;
    return Transact(
        lease, snmp::Encode(message),
        [&](std::string_view bytes) -> std::optional<int32_t> {
            snmp::Message reply;
            if (!snmp::Decode(bytes, reply).ok || !Answers(reply, address, requestId)) return std::nullopt;
            response = std::move(reply.pdu);
            return kOk;
        },
        deadline);
}

int32_t AgentRequester::ExchangeUsm(AgentChannel::Lease& lease, snmp::Pdu request, snmp::Pdu& response,
                                    Clock::time_point deadline) {
    if (!usm_) usm_ = std::make_unique<usm::UsmSession>(Address().user);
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
        const int32_t messageId = lease.NextId();
        const int32_t discovered = Transact(
            lease, usm_->DiscoveryRequest(messageId, lease.NextId()),
            [&](std::string_view bytes) { return judged(usm_->TakeDiscovery(bytes, messageId)); }, deadline);
        if (discovered != kOk) return discovered;
    }
    request.requestId = lease.NextId();
    // At most one more request after the agent has reported its clock.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int32_t messageId = lease.NextId();
        const auto datagram = usm_->Request(request, messageId);
        if (!datagram) return corvane::kSystemError;
        bool resync = false;
        const int32_t result = Transact(
            lease, *datagram,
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
    int32_t repetitions = kBulkRepetitions;
    const bool v1 = Address().version == snmp::Version::V1;
    while (rows.size() < kMaxWalkRows) {
        // The walk goes on after the last binding kept.
        const snmp::Oid& current = rows.empty() ? root : rows.back().name;
        snmp::Pdu request;
        if (!v1) {
            request.type = snmp::PduType::GetBulk;
            request.errorStatus = 0;  // non-repeaters
            request.errorIndex = repetitions;
        } else {
            request.type = snmp::PduType::GetNext;
        }
        request.varBinds.push_back({current, snmp::Value{}});
        snmp::Pdu response;
        if (const int32_t result = Exchange(std::move(request), response, deadline); result != kOk)
            return result;
        if (response.errorStatus == snmp::error::kTooBig && repetitions > 1) {
            repetitions /= 2;
            continue;
        }
        if (response.errorStatus == snmp::error::kNoSuchName && v1) return kOk;  // v1: past the last object
        if (response.errorStatus != snmp::error::kNoError) return corvane::kGeneralFailure;
        if (response.varBinds.empty()) return kOk;
        if (rows.empty()) rows.reserve(std::min(response.varBinds.size(), kMaxWalkRows));
        for (snmp::VarBind& binding : response.varBinds) {
            const snmp::Oid& previous = rows.empty() ? root : rows.back().name;
            if (binding.value.IsException() || !snmp::OidStartsWith(binding.name, root)) return kOk;
            if (!(binding.name > previous)) return corvane::kProtocolError;
            bytes += SizeOf(binding);
            if (bytes > kMaxWalkBytes) return kOk;
            rows.push_back(std::move(binding));
            if (rows.size() == kMaxWalkRows) break;
        }
    }
    return kOk;
}

}  // namespace snmpbridge::net
