#include "bridge_state.h"

#include <cstdlib>
#include <cstring>

#include "transport_factory.h"

namespace ippbridge {

State& GetState() {
    static State state;
    return state;
}

std::recursive_mutex& StateMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void* HandOutBlock(std::size_t size) {
    void* block = std::calloc(1, size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    try {
        GetState().liveAllocations.insert(block);
    } catch (...) {
        std::free(block);
        return nullptr;
    }
    return block;
}

char* HandOutString(const std::string& text) {
    char* copy = static_cast<char*>(HandOutBlock(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool TakeBack(void* memory) {
    if (GetState().liveAllocations.erase(memory) == 0) return false;
    std::free(memory);
    return true;
}

Connection* ConnectionOf(const CorvaneServerHandle* server) {
    if (server == nullptr) return nullptr;
    auto& connections = GetState().connections;
    const auto found = connections.find(server->UID);
    return found == connections.end() ? nullptr : &found->second;
}

Session* SessionOf(int32_t secureHandle, SessionKind kind) {
    auto& sessions = GetState().sessions;
    const auto found = sessions.find(secureHandle);
    if (found == sessions.end() || found->second.kind != kind) return nullptr;
    // A session of a connection that has ended is gone with it.
    if (GetState().connections.count(found->second.serverUid) == 0) return nullptr;
    return &found->second;
}

namespace {
TransportFactory& Factory() {
    static TransportFactory factory;
    return factory;
}
}  // namespace

void SetTransportFactory(TransportFactory factory) {
    std::lock_guard guard(StateMutex());
    Factory() = std::move(factory);
}

TransportFactory CurrentTransportFactory() {
    std::lock_guard guard(StateMutex());
    return Factory();
}

}  // namespace ippbridge
