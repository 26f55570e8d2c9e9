#include "bridge_state.h"

namespace snmpbridge {

State& GetState() {
    static State state;
    return state;
}

bool IsConnected(const CorvaneServerHandle* server) {
    return GetState().handles.Read(
        [&](const HandleTables& tables) { return tables.ConnectionOf(server) != nullptr; });
}

namespace {
// Under the tables' lock.
std::shared_ptr<Session> FindSession(const HandleTables& tables, int32_t secureHandle, SessionKind kind) {
    const auto* session = tables.FindSession(secureHandle);
    if (session == nullptr || (*session)->kind != kind) return nullptr;
    // A session of a connection that has ended is gone with it.
    if (tables.FindConnection((*session)->serverUid) == nullptr) return nullptr;
    return *session;
}
}  // namespace

std::shared_ptr<Session> SessionOf(int32_t secureHandle, SessionKind kind) {
    return GetState().handles.Read(
        [&](const HandleTables& tables) { return FindSession(tables, secureHandle, kind); });
}

bool RemoveSession(int32_t secureHandle, SessionKind kind) {
    return GetState().handles.Change([&](HandleTables& tables) {
        return FindSession(tables, secureHandle, kind) != nullptr && tables.RemoveSession(secureHandle);
    });
}

std::optional<AgentTarget> AgentOf(const CorvaneServerHandle* server) {
    return GetState().handles.Read([&](const HandleTables& tables) -> std::optional<AgentTarget> {
        const Connection* connection = tables.ConnectionOf(server);
        if (connection == nullptr) return std::nullopt;
        AgentTarget target;
        target.uid = server->UID;
        target.address = connection->address;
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
