// Requests to one SNMP agent and the replies that answer them: retransmission
// until a deadline, and table walks (GetBulk for v2c and v3, GetNext for v1).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agent/agent_address.h"
#include "agent/agent_channel.h"
#include "ber/snmp_message.h"
#include "usm/usm_session.h"

namespace snmpbridge::net {

// Rows one walk keeps at most, and bytes of their names and values; a
// longer table is cut there.
inline constexpr std::size_t kMaxWalkRows = 4096;
inline constexpr std::size_t kMaxWalkBytes = 1024 * 1024;
// Repetitions a GetBulk asks for (halved while the agent answers tooBig).
inline constexpr int32_t kBulkRepetitions = 32;

struct RetryPolicy {
    std::chrono::milliseconds firstWait{1000};    // before the first retransmission
    std::chrono::milliseconds longestWait{8000};  // each later wait doubles, up to this
};

// The default waits, none longer than `replyLimit`.
RetryPolicy RetriesWithin(std::chrono::milliseconds replyLimit);

// Result codes of an exchange beyond the socket's (net/datagram_socket.h,
// mapped by library_kit/net_result_code.h):
// a reply whose error-status is not noError for a Get: -11 (the walk ends
// quietly at v1's noSuchName); a walk whose agent does not move forward
// (an OID not after the previous one): -10; v3: an agent that reports an
// unknown user: -106, a wrong digest (a wrong passphrase) or a message it
// could not decrypt: -107, an unsupported security level: -108
// (corvane/result_codes.h); keys that cannot be made: -2; an agent that
// reports the request outside its time window twice: -10.
class AgentRequester {
public:
    using SocketOpener = AgentChannel::SocketOpener;

    // Over a channel of its own (its socket closed with the requester).
    AgentRequester(AgentAddress address, SocketOpener open, RetryPolicy retries = {});
    // Over a connection's channel: its socket and its request ids.
    explicit AgentRequester(std::shared_ptr<AgentChannel> channel, RetryPolicy retries = {});

    // Sends `request` (its request id replaced by a fresh one) until a
    // Response with that request id, the address's version and community
    // comes from the agent, or the deadline passes (kTimeout). Other
    // datagrams are dropped: undecodable ones, other versions, communities,
    // PDU types and request ids. v3 discovers the engine at the first
    // request, sends authPriv messages and takes a reply only when it
    // carries the message id and passes authentication (usm_session.h); an
    // agent that reports the request outside its time window is asked once
    // more with its clock.
    int32_t Exchange(snmp::Pdu request, snmp::Pdu& response, Clock::time_point deadline);

    // Every binding under `root`, in the agent's order (at most
    // kMaxWalkRows and kMaxWalkBytes). An agent without the table gives none.
    int32_t Walk(const snmp::Oid& root, std::vector<snmp::VarBind>& rows, Clock::time_point deadline);

    // Requests sent (retransmissions included), for round-trip counts.
    int32_t Sent() const { return sent_; }

private:
    const AgentAddress& Address() const { return channel_->Address(); }
    // Sends `datagram` (again after each wait) until `judge` takes a reply:
    // judge(datagram) gives nothing to drop it, else the exchange's result.
    template <typename Judge>
    int32_t Transact(AgentChannel::Lease& lease, const std::string& datagram, Judge&& judge,
                     Clock::time_point deadline);
    int32_t ExchangeCommunity(AgentChannel::Lease& lease, snmp::Pdu request, snmp::Pdu& response,
                              Clock::time_point deadline);
    int32_t ExchangeUsm(AgentChannel::Lease& lease, snmp::Pdu request, snmp::Pdu& response,
                        Clock::time_point deadline);

    std::shared_ptr<AgentChannel> channel_;
    RetryPolicy retries_;
    std::unique_ptr<usm::UsmSession> usm_;
    int32_t sent_ = 0;
};

}  // namespace snmpbridge::net
