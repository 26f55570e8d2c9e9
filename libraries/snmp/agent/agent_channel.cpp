#include "agent/agent_channel.h"

#include <random>

#include "library_kit/net_result_code.h"

namespace snmpbridge::net {
namespace {

// A request id hard to guess from outside, so that a forged reply must see
// the request to answer it: from a generator of the process, seeded once.
int32_t RandomRequestId() {
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    const std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int32_t>(generator() & 0x3FFFFFFF) + 1;
}

}  // namespace

corvane::net::Result OpenAgentSocket(const AgentAddress& address, std::unique_ptr<DatagramSocket>& socket) {
    return corvane::net::OpenDatagramSocket(address.host, address.port, socket);
}

AgentChannel::AgentChannel(AgentAddress address, SocketOpener open)
    : address_(std::move(address)), open_(std::move(open)), nextRequestId_(RandomRequestId()) {}

int32_t AgentChannel::Lease::Open() {
    if (channel_.socket_) return kOk;
    if (!channel_.open_) return kConnectionFailed;
    return corvane::kit::NetResultCode(channel_.open_(channel_.address_, channel_.socket_));
}

int32_t AgentChannel::Lease::NextId() {
    const int32_t id = channel_.nextRequestId_;
    channel_.nextRequestId_ = id == 0x7FFFFFFF ? 1 : id + 1;
    return id;
}

}  // namespace snmpbridge::net
