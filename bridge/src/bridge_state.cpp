/*
 * Keeps the process-wide tables and works out how long the running call may take. CallStart stamps
 * the thread's start time, CallDeadline adds the connection's time-out to it, and LineLock waits
 * for the line until then. ConnectionOf and SessionOf look handles up under the library lock and
 * hand back shared pointers, so what they found stays alive after the lock is released.
 */
#include "bridge_state.h"

#include "library_kit/library_lock.h"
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
    const net::Clock::time_point start =
        callStart == net::Clock::time_point{} ? net::Clock::now() : callStart;
    return start + connection.timeouts.call;
}

LineLock::LineLock(Connection& connection) : lock_(connection.line, std::defer_lock) {
    // The outcome stays in lock_, where Held reads it; a caller must check Held before using what
    // the line guards.
    lock_.try_lock_until(CallDeadline(connection));
}

std::shared_ptr<Connection> ConnectionOf(const CorvaneServerHandle* server) {
    kit::LibraryLock lock;
    const auto* connection = GetState().handles.ConnectionOf(server);
    return connection != nullptr ? *connection : nullptr;
}

SessionInUse SessionOf(int32_t secureHandle, SessionKind kind) {
    kit::LibraryLock lock;
    auto& handles = GetState().handles;
    const auto* session = handles.FindSession(secureHandle);
    // A handle of another kind gets the same empty answer as an unknown one.
    if (session == nullptr || (*session)->kind != kind) return {};
    // A session of a connection that has ended is gone with it.
    const auto* connection = handles.FindConnection((*session)->serverUid);
    if (connection == nullptr) return {};
    return {*session, *connection};
}

namespace {
TransportFactory& Factory() {
    static TransportFactory factory;
    return factory;
}
}  // namespace

void SetTransportFactory(TransportFactory factory) {
    kit::LibraryLock lock;
    Factory() = std::move(factory);
}

TransportFactory CurrentTransportFactory() {
    kit::LibraryLock lock;
    return Factory();
}

}  // namespace ippbridge
