// INIT_* and DEV_* entry points. corvane_free is the kit's.
//
// The connect calls parse the address (host, host:port, [v6]:port or an
// ipp:// URI), open a transport and find the devices behind it, so an
// unreachable host fails here. A printer's session attributes come in the
// same request (devices.h), for the calls that follow the connect at once. The server handle receives the
// address as HostName, the user name (or "anonymous"), the connection's call time-out in whole seconds
// (rounded up; 15 by default, net/timeouts.h) and TRPCVersion 2 (IPP/2.0). A password is never kept: Password
// stays null. The port, protocol and retries arguments of INIT_connectToNonStandardServer are not used: the
// port comes from the address (default 631).
#include "library_kit/entry_guard.h"
#include "src/devices.h"
#include "src/transport_factory.h"

using namespace ippbridge;

namespace {

constexpr int32_t kIppVersion = 2;

// Ends the connection behind `server`, then its sessions: one kept meanwhile
// for it is removed with them.
void Forget(CorvaneServerHandle& server) {
    HandleTables& handles = GetState().handles;
    const int32_t uid = server.UID;
    if (handles.RemoveConnection(uid)) {
        handles.RemoveSessionsIf(
            [uid](const std::shared_ptr<Session>& session) { return session->serverUid == uid; });
    }
    server.HostName = server.UserName = server.Password = nullptr;
}

[[nodiscard]] int32_t Connect(const char* address, const char* userName, CorvaneServerHandle* server) {
    if (address == nullptr || server == nullptr) return code::kBadParam;
    const TransportFactory factory = CurrentTransportFactory();
    if (!factory.parse || !factory.open) return code::kSystemError;
    const auto parsed = factory.parse(address);
    if (!parsed) return code::kBadParam;

    auto connection = std::make_shared<Connection>();
    connection->hostName = address;
    connection->userName = userName != nullptr && *userName != '\0' ? userName : "anonymous";
    connection->address = *parsed;
    connection->timeouts = net::TimeoutsInForce();
    connection->transport = factory.open(*parsed, connection->timeouts);
    if (!connection->transport) return code::kSystemError;
    if (const int32_t result = DiscoverDevices(*connection, Discovery::AtConnect); result != code::kOk)
        return result;

    Forget(*server);
    // The handle's strings point into the kept connection.
    GetState().handles.AddConnection(*server, connection);
    server->HostName = connection->hostName.data();
    server->UserName = connection->userName.data();
    server->Password = nullptr;
    server->TimeOut = corvane::net::WholeSeconds(connection->timeouts.call);
    server->TRPCVersion = kIppVersion;
    return code::kOk;
}

}  // namespace

CORVANE_ENTRY INIT_connectToNonStandardServer(const char* address, const char* userName,
                                              const char* /*password*/, int32_t /*port*/,
                                              int32_t /*protocol*/, int32_t /*retries*/,
                                              CorvaneServerHandle* server, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] { return Connect(address, userName, server); });
}

CORVANE_ENTRY INIT_connectToServer(const char* address, CorvaneServerHandle* server, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] { return Connect(address, nullptr, server); });
}

CORVANE_ENTRY INIT_disconnectFromServer(CorvaneServerHandle* server, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {  // an exchange on the connection is not waited for
        if (ConnectionOf(server) == nullptr) return code::kInvalidHandle;
        Forget(*server);
        return code::kOk;
    });
}

// The device names, asked again at every call but the one that follows the
// connect at once (TakeConnectListing); the array and each name are
// released through corvane_free.
CORVANE_ENTRY DEV_getPrettyDeviceNameList(CorvaneServerHandle* server, char*** names, int32_t* count,
                                          void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        if (names == nullptr || count == nullptr) return code::kBadParam;
        const std::shared_ptr<Connection> connection = ConnectionOf(server);
        if (connection == nullptr) return code::kInvalidHandle;
        std::vector<std::string> deviceNames;
        {
            const LineLock line(*connection);
            if (!line.Held()) return code::kTimeout;
            if (!TakeConnectListing(*connection)) {
                if (const int32_t result = DiscoverDevices(*connection); result != code::kOk) return result;
            }
            if (connection->currentDevice >= connection->devices.size()) connection->currentDevice = 0;
            for (const Device& device : connection->devices) deviceNames.push_back(device.name);
        }
        char** array = kit::HandedOut().StringList(deviceNames);
        if (array == nullptr) return code::kNoMemory;
        *names = array;
        *count = static_cast<int32_t>(deviceNames.size());
        return code::kOk;
    });
}
