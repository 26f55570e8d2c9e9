#include "bridge_state.h"

#include "library_kit/library_lock.h"

namespace snmpbridge {

State& GetState() {
    static State state;
    return state;
}

Connection* ConnectionOf(const CorvaneServerHandle* server) {
    return GetState().handles.ConnectionOf(server);
}

Session* SessionOf(int32_t secureHandle, SessionKind kind) {
    auto& handles = GetState().handles;
    Session* session = handles.FindSession(secureHandle);
    // A handle of another kind is refused, so a color session cannot serve attribute calls.
    if (session == nullptr || session->kind != kind) return nullptr;
    // A session of a connection that has ended is gone with it.
    if (handles.FindConnection(session->serverUid) == nullptr) return nullptr;
    return session;
}

std::optional<AgentTarget> AgentOf(const CorvaneServerHandle* server) {
    kit::LibraryLock lock;
    const Connection* connection = ConnectionOf(server);
    if (connection == nullptr) return std::nullopt;
    AgentTarget target;
    target.uid = server->UID;
    target.address = connection->address;
    target.channel = connection->channel;
    target.limits = connection->limits;
    if (!connection->devices.empty()) {
        const std::size_t index =
            connection->currentDevice < connection->devices.size() ? connection->currentDevice : 0;
        target.device = connection->devices[index];
    }
    return target;
}

std::chrono::steady_clock::time_point ExportDeadline(const net::Timeouts& limits) {
    return std::chrono::steady_clock::now() + limits.call;
}

}  // namespace snmpbridge
