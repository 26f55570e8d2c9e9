// What one connection to an agent keeps for its life: the agent's address,
// one socket (opened at the first exchange, closed with the channel, made
// anew after it failed) and the request ids, counting on from a random start
// drawn when the channel is made. An exchange holds the channel alone for its
// time (Lease): exchanges of one connection take turns, and no connection
// waits on another's, each having a channel of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "agent/agent_address.h"
#include "corvane/result_codes.h"
#include "net/datagram_socket.h"

namespace snmpbridge::net {

using corvane::kConnectionFailed;
using corvane::kHostNotFound;
using corvane::kHostUnreachable;
using corvane::kOk;
using corvane::kTimeout;
using corvane::net::Clock;
using corvane::net::DatagramSocket;

class AgentChannel {
public:
    using SocketOpener =
        std::function<corvane::net::Result(const AgentAddress&, std::unique_ptr<DatagramSocket>&)>;

    AgentChannel(AgentAddress address, SocketOpener open);
    AgentChannel(const AgentChannel&) = delete;
    AgentChannel& operator=(const AgentChannel&) = delete;

    const AgentAddress& Address() const { return address_; }

    // The channel held by one exchange until the lease ends.
    class Lease {
    public:
        explicit Lease(AgentChannel& channel) : channel_(channel), lock_(channel.mutex_) {}

        // kOk once the socket is open, else why it could not be opened (the
        // socket's result as the library's code).
        int32_t Open();
        // The open socket.
        DatagramSocket& Socket() { return *channel_.socket_; }
        // Closes a socket that failed: the next exchange opens another.
        void Discard() { channel_.socket_.reset(); }
        // The next request id (1 to 2^31-1, then 1 again).
        int32_t NextId();

    private:
        AgentChannel& channel_;
        std::lock_guard<std::mutex> lock_;
    };

private:
    const AgentAddress address_;
    const SocketOpener open_;
    std::mutex mutex_;
    std::unique_ptr<DatagramSocket> socket_;
    int32_t nextRequestId_;
};

// The real sockets: OpenDatagramSocket for the address's host and port.
corvane::net::Result OpenAgentSocket(const AgentAddress& address, std::unique_ptr<DatagramSocket>& socket);

}  // namespace snmpbridge::net
