// Requests to one SNMP agent and the replies that answer them: retransmission
// until a deadline, and table walks (GetBulk for v2c and v3, GetNext for v1).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "agent_address.h"
#include "datagram_socket.h"
#include "snmp_message.h"
#include "usm_session.h"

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

// Result codes of an exchange beyond the socket's (datagram_socket.h):
// a reply whose error-status is not noError for a Get: -11 (the walk ends
// quietly at v1's noSuchName); a walk whose agent does not move forward
// (an OID not after the previous one): -10; v3: an agent that reports an
// unknown user: -106, a wrong digest (a wrong passphrase) or a message it
// could not decrypt: -107, an unsupported security level: -108
// (corvane/result_codes.h); keys that cannot be made: -2; an agent that
// reports the request outside its time window twice: -10.
class AgentRequester {
public:
    using SocketOpener = std::function<int32_t(const AgentAddress&, std::unique_ptr<DatagramSocket>&)>;

    AgentRequester(AgentAddress address, SocketOpener open, RetryPolicy retries = {});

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
    // Judges a datagram: nothing to drop it, else the exchange's result.
    using Judge = std::function<std::optional<int32_t>(std::string_view datagram)>;

    int32_t Open();
    int32_t NextId();
    // Sends `datagram` (again after each wait) until `judge` takes a reply.
    int32_t Transact(const std::string& datagram, const Judge& judge, Clock::time_point deadline);
    int32_t ExchangeCommunity(snmp::Pdu request, snmp::Pdu& response, Clock::time_point deadline);
    int32_t ExchangeUsm(snmp::Pdu request, snmp::Pdu& response, Clock::time_point deadline);

    AgentAddress address_;
    SocketOpener open_;
    RetryPolicy retries_;
    std::unique_ptr<DatagramSocket> socket_;
    std::unique_ptr<usm::UsmSession> usm_;
    int32_t nextRequestId_;
    int32_t sent_ = 0;
};

// The real sockets: OpenDatagramSocket for the address's host and port.
int32_t OpenAgentSocket(const AgentAddress& address, std::unique_ptr<DatagramSocket>& socket);

}  // namespace snmpbridge::net
