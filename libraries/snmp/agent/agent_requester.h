// Requests to one SNMP agent and the replies that answer them: retransmission
// until a deadline, and table walks (GetBulk for v2c and v3, GetNext for v1),
// several at once over the connection's one socket.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "agent/agent_address.h"
#include "agent/agent_channel.h"
#include "agent/requests_in_flight.h"
#include "agent/table_walk.h"
#include "ber/snmp_message.h"
#include "usm/usm_session.h"

namespace snmpbridge::net {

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

    // The walks of `walks` at once: the first request of each sent together,
    // each walk's next one as soon as its reply is in, each request sent
    // again on its own schedule, all within `deadline`; every walk ends with
    // a result of its own (as Walk's). A socket that fails ends every walk
    // still going with its failure. The channel is held until all have ended.
    void WalkTogether(std::vector<TableWalk>& walks, Clock::time_point deadline);

    // Requests sent (retransmissions included), for round-trip counts.
    int32_t Sent() const { return sent_; }

private:
    struct Asked;  // a request in flight: its PDU and ids

    const AgentAddress& Address() const { return channel_->Address(); }
    bool V3() const { return Address().version == snmp::Version::V3; }

    // Sends the requests of every line at once, and each line's next request
    // as soon as its reply is in, until every line has ended.
    template <typename Line>
    void Converse(AgentChannel::Lease& lease, std::vector<Line>& lines, Clock::time_point deadline);
    // Puts `asked`'s PDU with fresh ids (v3: a fresh message id) in `slot`;
    // false when it cannot be encrypted.
    bool Ask(AgentChannel::Lease& lease, RequestsInFlight& flight, std::size_t slot, Asked& asked);
    // The slot whose request `datagram` answers, with the response or what the
    // agent said about the request; none when the datagram answers nothing in flight.
    struct Judged;
    Judged Judge(std::string_view datagram, const RequestsInFlight& flight, const std::vector<Asked>& asked,
                 snmp::Pdu& response);
    // v3: the engine discovered (once per requester), alone before any request.
    int32_t Discover(AgentChannel::Lease& lease, Clock::time_point deadline);

    std::shared_ptr<AgentChannel> channel_;
    RetryPolicy retries_;
    std::unique_ptr<usm::UsmSession> usm_;
    int32_t sent_ = 0;
};

}  // namespace snmpbridge::net
