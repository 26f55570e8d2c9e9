#include "src/library_state.h"

namespace snmpbridge {

State& GetState() {
    static State state;
    return state;
}

bool IsConnected(const CorvaneServerHandle* server) {
    return GetState().handles.ReadConnection(
        server, [](const Connection* connection) { return connection != nullptr; });
}

std::shared_ptr<Session> SessionOf(int32_t secureHandle, SessionKind kind) {
    const HandleTables& tables = GetState().handles;
    std::shared_ptr<Session> session = tables.FindSession(secureHandle);
    if (session == nullptr || session->kind != kind) return nullptr;
    // A session of a connection that has ended is gone with it.
    return tables.HasConnection(session->serverUid) ? session : nullptr;
}

bool RemoveSession(int32_t secureHandle, SessionKind kind) {
    // Looked up first: the session's shard is not held while its connection is.
    const std::shared_ptr<Session> session = SessionOf(secureHandle, kind);
    return session != nullptr &&
           GetState().handles.RemoveSessionIf(
               secureHandle, [&](const std::shared_ptr<Session>& kept) { return kept == session; });
}

std::optional<AgentTarget> AgentOf(const CorvaneServerHandle* server) {
    return GetState().handles.ReadConnection(
        server, [&](const Connection* connection) -> std::optional<AgentTarget> {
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
        });
}

std::chrono::steady_clock::time_point ExportDeadline(const net::Timeouts& limits) {
    return std::chrono::steady_clock::now() + limits.call;
}

}  // namespace snmpbridge
