// INIT_* and DEV_* entry points, and corvane_free.
//
// The connect calls parse the address (host, host:port, [v6]:port or an
// ipp:// URI), open a transport and find the devices behind it, so an
// unreachable host fails here. The server handle receives the address as
// HostName, the user name (or "anonymous"), a time-out of 30 seconds and
// TRPCVersion 2 (IPP/2.0). A password is never kept: Password stays null.
// The port, protocol and retries arguments of INIT_connectToNonStandardServer
// are not used: the port comes from the address (default 631).
#include <cstdlib>

#include "devices.h"
#include "guard.h"
#include "transport_factory.h"

using namespace ippbridge;

namespace {

constexpr int32_t kTimeOutSeconds = 30;
constexpr int32_t kIppVersion = 2;

void Forget(CorvaneServerHandle& server) {
    State& state = GetState();
    if (state.connections.erase(server.UID) != 0) {
        for (auto session = state.sessions.begin(); session != state.sessions.end();) {
            session =
                session->second.serverUid == server.UID ? state.sessions.erase(session) : std::next(session);
        }
    }
    server.HostName = server.UserName = server.Password = nullptr;
}

int32_t Connect(const char* address, const char* userName, CorvaneServerHandle* server) {
    if (address == nullptr || server == nullptr) return code::kBadParam;
    const TransportFactory factory = CurrentTransportFactory();
    if (!factory.parse || !factory.open) return code::kSystemError;
    const auto parsed = factory.parse(address);
    if (!parsed) return code::kBadParam;

    Connection connection;
    connection.hostName = address;
    connection.userName = userName != nullptr && *userName != '\0' ? userName : "anonymous";
    connection.address = *parsed;
    connection.transport = factory.open(*parsed, kTimeOutSeconds * 1000);
    if (!connection.transport) return code::kSystemError;
    if (const int32_t result = DiscoverDevices(connection); result != code::kOk) return result;

    State& state = GetState();
    Forget(*server);
    const int32_t uid = state.nextId++;
    Connection& kept = state.connections[uid] = std::move(connection);
    // The handle's strings point into the kept connection (map nodes stay put).
    server->HostName = kept.hostName.data();
    server->UserName = kept.userName.data();
    server->Password = nullptr;
    server->UID = uid;
    server->TimeOut = kTimeOutSeconds;
    server->TRPCVersion = kIppVersion;
    return code::kOk;
}

}  // namespace

CORVANE_ENTRY INIT_connectToNonStandardServer(const char* address, const char* userName,
                                              const char* /*password*/, int32_t /*port*/,
                                              int32_t /*protocol*/, int32_t /*retries*/,
                                              CorvaneServerHandle* server, void* /*reserved*/) {
    return Guarded([&] { return Connect(address, userName, server); });
}

CORVANE_ENTRY INIT_connectToServer(const char* address, CorvaneServerHandle* server, void* /*reserved*/) {
    return Guarded([&] { return Connect(address, nullptr, server); });
}

CORVANE_ENTRY INIT_disconnectFromServer(CorvaneServerHandle* server, void* /*reserved*/) {
    return Guarded([&] {
        if (ConnectionOf(server) == nullptr) return code::kInvalidHandle;
        Forget(*server);
        return code::kOk;
    });
}

// The device names, asked again at every call; the array and each name are
// released through corvane_free.
CORVANE_ENTRY DEV_getPrettyDeviceNameList(CorvaneServerHandle* server, char*** names, int32_t* count,
                                          void* /*reserved*/) {
    return Guarded([&] {
        if (names == nullptr || count == nullptr) return code::kBadParam;
        Connection* connection = ConnectionOf(server);
        if (connection == nullptr) return code::kInvalidHandle;
        if (const int32_t result = DiscoverDevices(*connection); result != code::kOk) return result;
        if (connection->currentDevice >= connection->devices.size()) connection->currentDevice = 0;
        const auto& devices = connection->devices;
        auto** array = static_cast<char**>(HandOutBlock(sizeof(char*) * devices.size()));
        if (array == nullptr) return code::kNoMemory;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            array[i] = HandOutString(devices[i].name);
            if (array[i] == nullptr) {
                for (std::size_t j = 0; j < i; ++j) TakeBack(array[j]);
                TakeBack(array);
                return code::kNoMemory;
            }
        }
        *names = array;
        *count = static_cast<int32_t>(devices.size());
        return code::kOk;
    });
}

CORVANE_ENTRY corvane_free(void* memory) {
    return Guarded([&] {
        if (memory == nullptr) return code::kOk;
        return TakeBack(memory) ? code::kOk : code::kBadParam;
    });
}
