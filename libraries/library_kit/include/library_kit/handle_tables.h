// The connections and sessions a library keeps: connections by the UID it
// writes into the server handle, sessions by the SecureHandle it writes into
// the session handle. UIDs and SecureHandles come from one counter, so no
// handle of one kind is ever taken for one of the other. What a connection
// or session holds is the library's own (`Connection`, `Session`); entries
// stay put in memory while they are kept, so a handle's strings may point
// into its connection.
//
// Many threads use the tables at once: entries are spread over shards by
// their number, each shard behind a reader/writer lock of its own
// (kit::SharedState), so calls on different handles seldom meet on a lock,
// and a look-up shares its shard with other look-ups. Numbers are taken from
// the counter kIdBlock at a time, and a thread gives out the block its
// cursor took until it is used up (IdBlocks): one block's numbers are all in
// one shard, so a thread's new entries keep to a shard other threads seldom
// add to, and its shard's lock and entries stay in its own core's cache. A session is handed
// out as a copy of its entry (a shared_ptr keeps it alive once found). Lock
// order: a connection's shard, then a session's shard; a function given to
// ReadConnection or ChangeConnection may add a session, and touches no other
// connection.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "corvane/comm_library.h"
#include "library_kit/shared_state.h"
#include "library_kit/thread_stripe.h"

namespace corvane::kit {

inline constexpr int32_t kIdBlock = 64;

// Numbers of one table handed out a block at a time from its counter, through
// cursors a thread picks by kit::ThreadStripe: each cursor gives out the
// block it took until it is used up, under a lock of its own on a cache line
// of its own. The counter gives each block once; the block that holds 0,
// which names no handle, is skipped when the counter comes round to it.
class IdBlocks {
public:
    static constexpr std::size_t kCursors = 64;

    // `first`: where the counter starts, a multiple of kIdBlock.
    explicit IdBlocks(int32_t first = kIdBlock) : counter_(first) {}

    int32_t Next() {
        Cursor& cursor = cursors_[ThreadStripe(kCursors)];
        const std::lock_guard<std::mutex> lock(cursor.mutex);
        if (cursor.left == 0) {
            int32_t start = counter_.fetch_add(kIdBlock, std::memory_order_relaxed);
            if (start == 0) start = counter_.fetch_add(kIdBlock, std::memory_order_relaxed);
            cursor.next = static_cast<uint32_t>(start);
            cursor.left = static_cast<uint32_t>(kIdBlock);
        }
        --cursor.left;
        return static_cast<int32_t>(cursor.next++);
    }

private:
    struct alignas(64) Cursor {
        std::mutex mutex;  // over next and left
        uint32_t next = 0;
        uint32_t left = 0;
    };

    std::array<Cursor, kCursors> cursors_;
    std::atomic<int32_t> counter_;
};

template <typename Connection, typename Session>
class HandleTables {
public:
    static constexpr std::size_t kShards = 64;

    // Runs `read` with the connection behind `server` (null for none) under
    // its shard's lock, shared.
    template <typename Reader>
    decltype(auto) ReadConnection(const CorvaneServerHandle* server, Reader&& read) const {
        return ReadConnection(server == nullptr ? 0 : server->UID, read);
    }
    template <typename Reader>
    decltype(auto) ReadConnection(int32_t uid, Reader&& read) const {
        return ShardOf(connections_, uid)
            .Read([&](const std::map<int32_t, Connection>& shard) -> decltype(auto) {
                const auto found = shard.find(uid);
                return read(found == shard.end() ? nullptr : &found->second);
            });
    }
    // As ReadConnection, with the shard's lock held alone.
    template <typename Changer>
    decltype(auto) ChangeConnection(const CorvaneServerHandle* server, Changer&& change) {
        const int32_t uid = server == nullptr ? 0 : server->UID;
        return ShardOf(connections_, uid).Change([&](std::map<int32_t, Connection>& shard) -> decltype(auto) {
            const auto found = shard.find(uid);
            return change(found == shard.end() ? nullptr : &found->second);
        });
    }
    bool HasConnection(int32_t uid) const {
        return ReadConnection(uid, [](const Connection* connection) { return connection != nullptr; });
    }

    // Keeps `connection` under a new UID, written into `server`. The entry
    // returned stays put while it is kept; what of it may change later is
    // used through ChangeConnection.
    Connection& AddConnection(CorvaneServerHandle& server, Connection connection) {
        const int32_t uid = NextId();
        Connection& kept =
            ShardOf(connections_, uid).Change([&](std::map<int32_t, Connection>& shard) -> Connection& {
                return shard.insert_or_assign(uid, std::move(connection)).first->second;
            });
        server.UID = uid;
        return kept;
    }
    // False when no connection has this UID.
    bool RemoveConnection(int32_t uid) {
        return ShardOf(connections_, uid).Change([&](std::map<int32_t, Connection>& shard) {
            return shard.erase(uid) != 0;
        });
    }

    // Keeps `session` under a new SecureHandle, written into `handle` with
    // the server handle it was opened through.
    template <typename Handle>
    void AddSession(Handle& handle, CorvaneServerHandle* server, Session session) {
        const int32_t id = NextId();
        ShardOf(sessions_, id).Change([&](std::map<int32_t, Session>& shard) {
            shard.insert_or_assign(id, std::move(session));
        });
        handle.SecureHandle = id;
        handle.Server = server;
    }
    // A copy of the session's entry; a default Session (null) for none.
    Session FindSession(int32_t secureHandle) const {
        return ShardOf(sessions_, secureHandle).Read([&](const std::map<int32_t, Session>& shard) {
            const auto found = shard.find(secureHandle);
            return found == shard.end() ? Session{} : found->second;
        });
    }
    // Removes the session when `matches` takes it; false when it is not kept
    // or not taken.
    template <typename Predicate>
    bool RemoveSessionIf(int32_t secureHandle, Predicate&& matches) {
        return ShardOf(sessions_, secureHandle).Change([&](std::map<int32_t, Session>& shard) {
            const auto found = shard.find(secureHandle);
            if (found == shard.end() || !matches(found->second)) return false;
            shard.erase(found);
            return true;
        });
    }
    // False when no session has this SecureHandle.
    bool RemoveSession(int32_t secureHandle) {
        return RemoveSessionIf(secureHandle, [](const Session&) { return true; });
    }
    // Every shard in turn, each under its lock held alone.
    template <typename Predicate>
    void RemoveSessionsIf(Predicate&& matches) {
        for (auto& sessions : sessions_) {
            sessions.Change([&](std::map<int32_t, Session>& shard) {
                for (auto session = shard.begin(); session != shard.end();) {
                    session = matches(session->second) ? shard.erase(session) : std::next(session);
                }
            });
        }
    }
    // True once `matches` takes a session (shard by shard, each shared).
    template <typename Predicate>
    bool AnySession(Predicate&& matches) const {
        for (const auto& sessions : sessions_) {
            const bool found = sessions.Read([&](const std::map<int32_t, Session>& shard) {
                for (const auto& [id, session] : shard) {
                    if (matches(session)) return true;
                }
                return false;
            });
            if (found) return true;
        }
        return false;
    }

private:
    // Each shard on a cache line of its own: threads on different handles do
    // not share one.
    template <typename Entry>
    struct alignas(64) Shard : SharedState<std::map<int32_t, Entry>> {};
    template <typename Entry>
    using Shards = std::array<Shard<Entry>, kShards>;

    // A block's numbers share a shard; consecutive blocks go to consecutive shards.
    static std::size_t ShardIndex(int32_t id) { return (static_cast<uint32_t>(id) / kIdBlock) % kShards; }
    template <typename Entry>
    static Shard<Entry>& ShardOf(Shards<Entry>& shards, int32_t id) {
        return shards[ShardIndex(id)];
    }
    template <typename Entry>
    static const Shard<Entry>& ShardOf(const Shards<Entry>& shards, int32_t id) {
        return shards[ShardIndex(id)];
    }
    int32_t NextId() { return ids_.Next(); }

    Shards<Connection> connections_;
    Shards<Session> sessions_;
    IdBlocks ids_;
};

}  // namespace corvane::kit
