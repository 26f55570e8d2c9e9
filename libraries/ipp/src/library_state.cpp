/*
 * Keeps the process-wide tables, the start time of each thread's current call, and the transport
 * factory. CallStart stamps the thread, CallDeadline adds the connection's time-out, and LineLock
 * waits no longer than that. Look-ups return shared pointers, so what a call works on outlives its
 * removal by another thread.
 */
#include "src/library_state.h"

#include <mutex>

#include "src/transport_factory.h"

namespace ippbridge {

namespace {
// The start of the entry point running on this thread; none outside one.
thread_local net::Clock::time_point callStart{};
}  // namespace

State& GetState() {
    static State state;
    return state;
}

CallStart::CallStart() {
    callStart = net::Clock::now();
}
CallStart::~CallStart() {
    // Back to the epoch value, which CallDeadline reads as no call running.
    callStart = {};
}

net::Clock::time_point CallDeadline(const Connection& connection) {
    // A call begun at second 100 with a 15 second time-out ends at 115, however late this is
    // asked.
    const net::Clock::time_point start =
        callStart == net::Clock::time_point{} ? net::Clock::now() : callStart;
    return start + connection.timeouts.call;
}

LineLock::LineLock(Connection& connection) : lock_(connection.line, std::defer_lock) {
    // The result is left in lock_, where Held() reads it. Only the fixed time-outs are read before
    // the line is held.
    lock_.try_lock_until(CallDeadline(connection));
}

std::shared_ptr<Connection> ConnectionOf(const CorvaneServerHandle* server) {
    return GetState().handles.ReadConnection(server, [](const std::shared_ptr<Connection>* connection) {
        // Copied inside the callback, so the caller owns a share before the look-up ends.
        return connection != nullptr ? *connection : nullptr;
    });
}

SessionInUse SessionOf(int32_t secureHandle, SessionKind kind) {
    const HandleTables& tables = GetState().handles;
    std::shared_ptr<Session> session = tables.FindSession(secureHandle);
    if (session == nullptr || session->kind != kind) return {};
    // A session of a connection that has ended is gone with it.
    std::shared_ptr<Connection> connection = tables.ReadConnection(
        session->serverUid,
        [](const std::shared_ptr<Connection>* kept) { return kept != nullptr ? *kept : nullptr; });
    if (connection == nullptr) return {};
    return {std::move(session), std::move(connection)};
}

bool RemoveSession(int32_t secureHandle, SessionKind kind) {
    // Looked up first: the session's shard is not held while its connection is.
    const SessionInUse used = SessionOf(secureHandle, kind);
    // Comparing pointers leaves alone a different session kept under the same handle since the
    // look-up.
    return used &&
           GetState().handles.RemoveSessionIf(
               secureHandle, [&](const std::shared_ptr<Session>& kept) { return kept == used.session; });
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
    // Returned as a copy, so the caller can open a transport without holding the lock, and a later
    // SetTransportFactory does not affect it.
    return setting.factory;
}

}  // namespace ippbridge
