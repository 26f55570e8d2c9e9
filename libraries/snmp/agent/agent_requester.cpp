#include "agent/agent_requester.h"

#include <optional>

#include "ber/snmp_codec.h"
#include "ber/usm_message.h"

namespace snmpbridge::net {
namespace {

bool Answers(const snmp::Message& reply, const AgentAddress& address, int32_t requestId) {
    return reply.version == address.version && reply.community == address.community.Reveal() &&
           reply.pdu.type == snmp::PduType::Response && reply.pdu.requestId == requestId;
}

// A single request as a line of Converse: its response, then its end.
class SingleRequest {
public:
    SingleRequest(snmp::Pdu request, snmp::Pdu& response, int32_t& result)
        : request_(std::move(request)), response_(response), result_(result) {}

    snmp::Pdu NextRequest() { return std::move(request_); }
    bool Take(snmp::Pdu& response) {
        response_ = std::move(response);
        result_ = kOk;
        return true;
    }
    void End(int32_t result) { result_ = result; }

private:
    snmp::Pdu request_;
    snmp::Pdu& response_;
    int32_t& result_;
};

}  // namespace

struct AgentRequester::Asked {
    snmp::Pdu pdu;  // v3: kept to be sent again with the agent's clock
    int32_t requestId = 0;
    int32_t messageId = 0;  // v3
    bool resynced = false;  // v3: sent again once after the agent reported its clock
};

struct AgentRequester::Judged {
    std::size_t slot = 0;
    usm::Verdict verdict = usm::Verdict::Drop;  // v1/v2c: Drop or Answer
};

AgentRequester::AgentRequester(AgentAddress address, SocketOpener open, RetryPolicy retries)
    : AgentRequester(std::make_shared<AgentChannel>(std::move(address), std::move(open)), retries) {}

AgentRequester::AgentRequester(std::shared_ptr<AgentChannel> channel, RetryPolicy retries)
    : channel_(std::move(channel)), retries_(retries) {}

int32_t AgentRequester::Exchange(snmp::Pdu request, snmp::Pdu& response, Clock::time_point deadline) {
    AgentChannel::Lease lease(*channel_);
    int32_t result = kTimeout;
    std::vector<SingleRequest> line;
    line.emplace_back(std::move(request), response, result);
    Converse(lease, line, deadline);
    return result;
}

int32_t AgentRequester::Walk(const snmp::Oid& root, std::vector<snmp::VarBind>& rows,
                             Clock::time_point deadline) {
    std::vector<TableWalk> walks;
    walks.emplace_back(root);
    WalkTogether(walks, deadline);
    rows = std::move(walks.front().rows);
    return walks.front().result;
}

void AgentRequester::WalkTogether(std::vector<TableWalk>& walks, Clock::time_point deadline) {
    AgentChannel::Lease lease(*channel_);
    std::vector<WalkProgress> lines;
    lines.reserve(walks.size());
    for (TableWalk& walk : walks) lines.emplace_back(walk, Address().version);
    Converse(lease, lines, deadline);
}

template <typename Line>
void AgentRequester::Converse(AgentChannel::Lease& lease, std::vector<Line>& lines,
                              Clock::time_point deadline) {
    if (V3()) {
        if (const int32_t discovered = Discover(lease, deadline); discovered != kOk) {
            for (Line& line : lines) line.End(discovered);
            return;
        }
    }
    // One request in flight per line: nothing a reply says adds more.
    RequestsInFlight flight(lines.size(), retries_, sent_);
    std::vector<Asked> asked(lines.size());
    const auto end = [&](std::size_t slot, int32_t result) {
        lines[slot].End(result);
        flight.End(slot);
    };
    const auto askNext = [&](std::size_t slot) {
        asked[slot].pdu = lines[slot].NextRequest();
        asked[slot].resynced = false;
        if (!Ask(lease, flight, slot, asked[slot])) end(slot, corvane::kSystemError);
    };
    for (std::size_t slot = 0; slot < lines.size(); ++slot) askNext(slot);
    while (flight.AnyWaiting()) {
        std::string_view datagram;
        if (const int32_t awaited = flight.Await(lease, datagram, deadline); awaited != kOk) {
            for (std::size_t slot = 0; slot < lines.size(); ++slot) {
                if (flight.Waiting(slot)) end(slot, awaited);
            }
            return;
        }
        snmp::Pdu response;
        const Judged judged = Judge(datagram, flight, asked, response);
        switch (judged.verdict) {
            case usm::Verdict::Drop:
                break;
            case usm::Verdict::Refused:
                end(judged.slot, usm_->RefusalCode());
                break;
            case usm::Verdict::Resync:
                // At most one more request after the agent has reported its clock.
                if (asked[judged.slot].resynced) {
                    end(judged.slot, corvane::kProtocolError);
                } else {
                    asked[judged.slot].resynced = true;
                    if (!Ask(lease, flight, judged.slot, asked[judged.slot]))
                        end(judged.slot, corvane::kSystemError);
                }
                break;
            case usm::Verdict::Answer:
                if (lines[judged.slot].Take(response)) {
                    flight.End(judged.slot);
                } else {
                    askNext(judged.slot);
                }
                break;
        }
    }
}

bool AgentRequester::Ask(AgentChannel::Lease& lease, RequestsInFlight& flight, std::size_t slot,
                         Asked& asked) {
    if (!V3()) {
        asked.requestId = lease.NextId();
        snmp::Message message;
        message.version = Address().version;
        message.community = std::string(Address().community.Reveal());
        message.pdu = std::move(asked.pdu);
        message.pdu.requestId = asked.requestId;
        flight.Put(slot, snmp::Encode(message));
        return true;
    }
    // A new request gets a new request id; the one sent again after the
    // agent's clock keeps it, in a new message.
    if (!asked.resynced) asked.requestId = lease.NextId();
    asked.pdu.requestId = asked.requestId;
    asked.messageId = lease.NextId();
    auto datagram = usm_->Request(asked.pdu, asked.messageId);
    if (!datagram) return false;
    flight.Put(slot, std::move(*datagram));
    return true;
}

AgentRequester::Judged AgentRequester::Judge(std::string_view datagram, const RequestsInFlight& flight,
                                             const std::vector<Asked>& asked, snmp::Pdu& response) {
    Judged judged;
    if (!V3()) {
        snmp::Message reply;
        if (!snmp::Decode(datagram, reply).ok) return judged;
        for (std::size_t slot = 0; slot < asked.size(); ++slot) {
            if (!flight.Waiting(slot) || !Answers(reply, Address(), asked[slot].requestId)) continue;
            response = std::move(reply.pdu);
            return {slot, usm::Verdict::Answer};
        }
        return judged;
    }
    const std::optional<int32_t> messageId = snmp::UsmMessageId(datagram);
    if (!messageId) return judged;
    for (std::size_t slot = 0; slot < asked.size(); ++slot) {
        if (!flight.Waiting(slot) || asked[slot].messageId != *messageId) continue;
        return {slot, usm_->TakeReply(datagram, *messageId, asked[slot].requestId, response)};
    }
    return judged;
}

int32_t AgentRequester::Discover(AgentChannel::Lease& lease, Clock::time_point deadline) {
    if (!usm_) usm_ = std::make_unique<usm::UsmSession>(Address().user);
    if (usm_->Discovered()) return kOk;
    const int32_t messageId = lease.NextId();
    RequestsInFlight flight(1, retries_, sent_);
    flight.Put(0, usm_->DiscoveryRequest(messageId, lease.NextId()));
    for (;;) {
        std::string_view datagram;
        if (const int32_t awaited = flight.Await(lease, datagram, deadline); awaited != kOk) return awaited;
        switch (usm_->TakeDiscovery(datagram, messageId)) {
            case usm::Verdict::Drop:
                break;
            case usm::Verdict::Refused:
                return usm_->RefusalCode();
            case usm::Verdict::Answer:
            case usm::Verdict::Resync:
                return kOk;
        }
    }
}

}  // namespace snmpbridge::net
