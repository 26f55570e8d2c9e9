#include "bridge_state.h"

#include "library_kit/library_lock.h"
#include "transport_factory.h"

namespace ippbridge {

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
    if (session == nullptr || session->kind != kind) return nullptr;
    // A session of a connection that has ended is gone with it.
    if (handles.FindConnection(session->serverUid) == nullptr) return nullptr;
    return session;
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
