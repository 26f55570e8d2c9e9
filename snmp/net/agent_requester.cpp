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
    return static_cast<int32_t>(device() & 0x3FFFFFFF) + 1;
}

// What a kept binding counts against kMaxWalkBytes.
std::size_t SizeOf(const snmp::VarBind& binding) {
    return (binding.name.size() + binding.value.oid.size()) * sizeof(uint32_t) + binding.value.bytes.size();
}

bool Answers(const snmp::Message& reply, const AgentAddress& address, int32_t requestId) {
    return reply.version == address.version && reply.community == address.community &&
           reply.pdu.type == snmp::PduType::Response && reply.pdu.requestId == requestId;
}

}  // namespace

int32_t OpenAgentSocket(const AgentAddress& address, std::unique_ptr<DatagramSocket>& socket) {
    return OpenDatagramSocket(address.host, address.port, socket);
}

AgentRequester::AgentRequester(AgentAddress address, SocketOpener open, RetryPolicy retries)
    : address_(std::move(address)),
      open_(std::move(open)),
      retries_(retries),
      nextRequestId_(RandomRequestId()) {}

int32_t AgentRequester::Open() {
    if (socket_) return kOk;
    if (!open_) return kConnectionFailed;
    return open_(address_, socket_);
}

int32_t AgentRequester::Exchange(snmp::Pdu request, snmp::Pdu& response, Clock::time_point deadline) {
    if (const int32_t opened = Open(); opened != kOk) return opened;
    request.requestId = nextRequestId_;
    nextRequestId_ = nextRequestId_ == 0x7FFFFFFF ? 1 : nextRequestId_ + 1;
    snmp::Message message;
    message.version = address_.version;
    message.community = address_.community;
    message.pdu = std::move(request);
    const std::string datagram = snmp::Encode(message);
    const int32_t requestId = message.pdu.requestId;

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
            snmp::Message reply;
            if (!snmp::Decode(bytes, reply).ok || !Answers(reply, address_, requestId)) continue;
            response = std::move(reply.pdu);
            return kOk;
        }
        wait = std::min(wait * 2, retries_.longestWait);
    }
    return kTimeout;
}

int32_t AgentRequester::Walk(const snmp::Oid& root, std::vector<snmp::VarBind>& rows,
                             Clock::time_point deadline) {
    rows.clear();
    std::size_t bytes = 0;
    snmp::Oid current = root;
    int32_t repetitions = kBulkRepetitions;
    while (rows.size() < kMaxWalkRows) {
        snmp::Pdu request;
        if (address_.version == snmp::Version::V2c) {
            request.type = snmp::PduType::GetBulk;
            request.errorStatus = 0;  // non-repeaters
            request.errorIndex = repetitions;
        } else {
            request.type = snmp::PduType::GetNext;
        }
        request.varBinds.push_back({current, snmp::Value{}});
        snmp::Pdu response;
        if (const int32_t result = Exchange(request, response, deadline); result != kOk) return result;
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
            if (!(binding.name > current)) return corvane::kProtocolError;
            bytes += SizeOf(binding);
            if (bytes > kMaxWalkBytes) return kOk;
            current = binding.name;
            rows.push_back(std::move(binding));
            if (rows.size() == kMaxWalkRows) break;
        }
    }
    return kOk;
}

}  // namespace snmpbridge::net
