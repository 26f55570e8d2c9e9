/*
 * Holds the process's connection and session tables, the start time of the entry point running on
 * each thread, and the transport factory. Lookups run inside the tables' Read or Change. A
 * CallStart has to exist before deadlines are taken, so that LineLock's wait and later work draw
 * on the same time limit.
 */
#include "bridge_state.h"

#include <mutex>

#include "transport_factory.h"

namespace ippbridge {

namespace {
// The start of the entry point running on this thread; none outside one.
thread_local net::Clock::time_point callStart{};
}  // namespace

State& GetState() {
    static State state;
    return state;
}

detail::CallStart::CallStart() {
    callStart = net::Clock::now();
}
detail::CallStart::~CallStart() {
    callStart = {};
}

net::Clock::time_point CallDeadline(const Connection& connection) {
    // Started 4 s ago with a call limit of 15 s, a call has 11 s left; outside an entry point the
    // limit counts from now.
    const net::Clock::time_point start =
        callStart == net::Clock::time_point{} ? net::Clock::now() : callStart;
    return start + connection.timeouts.call;
}

LineLock::LineLock(Connection& connection) : lock_(connection.line, std::defer_lock) {
    // May time out, so constructing a LineLock does not prove that the line is held.
    lock_.try_lock_until(CallDeadline(connection));
}

std::shared_ptr<Connection> ConnectionOf(const CorvaneServerHandle* server) {
    return GetState().handles.Read([&](const HandleTables& tables) {
        const auto* connection = tables.ConnectionOf(server);
        return connection != nullptr ? *connection : nullptr;
    });
}

namespace {
// Under the tables' lock.
SessionInUse FindSession(const HandleTables& tables, int32_t secureHandle, SessionKind kind) {
    const auto* session = tables.FindSession(secureHandle);
    // A handle of another kind is answered like an unknown one.
    if (session == nullptr || (*session)->kind != kind) return {};
    // A session of a connection that has ended is gone with it.
    const auto* connection = tables.FindConnection((*session)->serverUid);
    if (connection == nullptr) return {};
    return {*session, *connection};
}
}  // namespace

SessionInUse SessionOf(int32_t secureHandle, SessionKind kind) {
    return GetState().handles.Read(
        [&](const HandleTables& tables) { return FindSession(tables, secureHandle, kind); });
}

bool RemoveSession(int32_t secureHandle, SessionKind kind) {
    return GetState().handles.Change([&](HandleTables& tables) {
        // Check and removal share one Change, so the entry cannot be replaced in between.
        return FindSession(tables, secureHandle, kind) && tables.RemoveSession(secureHandle);
    });
}

namespace {
struct FactorySetting {
    std::mutex lock;  // over factory
    TransportFactory factory;
};
FactorySetting& Factory() {
    static FactorySetting setting;
    return setting;
}
}  // namespace

void SetTransportFactory(TransportFactory factory) {
    FactorySetting& setting = Factory();
    const std::lock_guard<std::mutex> lock(setting.lock);
    setting.factory = std::move(factory);
}

TransportFactory CurrentTransportFactory() {
    FactorySetting& setting = Factory();
    const std::lock_guard<std::mutex> lock(setting.lock);
    // Returns a copy, so the caller runs the factory without holding the lock.
    return setting.factory;
}

}  // namespace ippbridge
