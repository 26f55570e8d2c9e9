// The connections and sessions a library keeps: connections by the UID it
// writes into the server handle, sessions by the SecureHandle it writes into
// the session handle. UIDs and SecureHandles come from one counter, so no
// handle of one kind is ever taken for one of the other. What a connection
// or session holds is the library's own (`Connection`, `Session`); entries
// stay put in memory while they are kept, so a handle's strings may point
// into its connection. The tables take no lock: a library keeps them in a
// kit::SharedState (shared_state.h).
#pragma once

#include <cstdint>
#include <iterator>
#include <map>
#include <utility>

#include "corvane/comm_library.h"

namespace corvane::kit {

template <typename Connection, typename Session>
class HandleTables {
public:
    // The connection behind a server handle, or null.
    Connection* ConnectionOf(const CorvaneServerHandle* server) {
        return server == nullptr ? nullptr : FindConnection(server->UID);
    }
    const Connection* ConnectionOf(const CorvaneServerHandle* server) const {
        return server == nullptr ? nullptr : FindConnection(server->UID);
    }
    Connection* FindConnection(int32_t uid) {
        const auto found = connections_.find(uid);
        return found == connections_.end() ? nullptr : &found->second;
    }
    const Connection* FindConnection(int32_t uid) const {
        const auto found = connections_.find(uid);
        return found == connections_.end() ? nullptr : &found->second;
    }
    // The connection of a UID known to be kept; std::out_of_range otherwise.
    Connection& ConnectionAt(int32_t uid) { return connections_.at(uid); }

    // Keeps `connection` under a new UID, written into `server`.
    Connection& AddConnection(CorvaneServerHandle& server, Connection connection) {
        const int32_t uid = nextId_;
        Connection& kept = connections_.insert_or_assign(uid, std::move(connection)).first->second;
        ++nextId_;
        server.UID = uid;
        return kept;
    }
    // False when no connection has this UID.
    bool RemoveConnection(int32_t uid) { return connections_.erase(uid) != 0; }

    // Keeps `session` under a new SecureHandle, written into `handle` with
    // the server handle it was opened through.
    template <typename Handle>
    Session& AddSession(Handle& handle, CorvaneServerHandle* server, Session session) {
        const int32_t id = nextId_;
        Session& kept = sessions_.insert_or_assign(id, std::move(session)).first->second;
        ++nextId_;
        handle.SecureHandle = id;
        handle.Server = server;
        return kept;
    }
    Session* FindSession(int32_t secureHandle) {
        const auto found = sessions_.find(secureHandle);
        return found == sessions_.end() ? nullptr : &found->second;
    }
    const Session* FindSession(int32_t secureHandle) const {
        const auto found = sessions_.find(secureHandle);
        return found == sessions_.end() ? nullptr : &found->second;
    }
    // False when no session has this SecureHandle.
    bool RemoveSession(int32_t secureHandle) { return sessions_.erase(secureHandle) != 0; }
    template <typename Predicate>
    void RemoveSessionsIf(Predicate&& matches) {
        for (auto session = sessions_.begin(); session != sessions_.end();) {
            session = matches(session->second) ? sessions_.erase(session) : std::next(session);
        }
    }

    const std::map<int32_t, Session>& Sessions() const { return sessions_; }

private:
    std::map<int32_t, Connection> connections_;
    std::map<int32_t, Session> sessions_;
    int32_t nextId_ = 1;
};

}  // namespace corvane::kit
