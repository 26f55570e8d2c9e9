// INIT_* and DEV_* entry points. corvane_free is the kit's.
//
// The connect calls parse the address (agent_address.h: one that writes a
// community other than "public" is refused with kBadParam before anything is
// sent), take v1/v2c's community from the credential store
// (community_credentials.h), then walk the agent's hrDeviceTable for its
// printers, so an agent that does not answer fails here. The server handle
// receives the address without its community as HostName (the community is
// a secret of v1/v2c and is shown nowhere),
// the user name (or v3's USM user, else "anonymous"), the call limit in
// force (net/timeouts.h) in whole seconds as TimeOut, and TRPCVersion 1 (v1), 2 (v2c) or 3 (v3). v3 makes its
// keys from the credential store before it asks the agent (usm_credentials.h). A password is never kept:
// Password stays null. The port, protocol and retries arguments of INIT_connectToNonStandardServer are not
// used: the port comes from the address (default 161).
#include "library_kit/entry_guard.h"
#include "src/agent_reads.h"
#include "src/community_credentials.h"
#include "src/usm_credentials.h"

using namespace snmpbridge;

namespace {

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

int32_t ProtocolVersion(snmp::Version version) {
    switch (version) {
        case snmp::Version::V1:
            return 1;
        case snmp::Version::V2c:
            return 2;
        case snmp::Version::V3:
            break;
    }
    return 3;
}

[[nodiscard]] int32_t Connect(const char* address, const char* userName, CorvaneServerHandle* server) {
    if (address == nullptr || server == nullptr) return code::kBadParam;
    auto parsed = net::ParseAgentAddress(address);
    if (!parsed) return code::kBadParam;
    const bool v3 = parsed->version == snmp::Version::V3;
    if (const int32_t secrets = v3 ? LoadUsmKeys(*parsed) : LoadCommunity(*parsed); secrets != code::kOk) {
        return secrets;
    }

    Connection connection;
    connection.hostName = parsed->Display();
    if (userName != nullptr && *userName != '\0') {
        connection.userName = userName;
    } else {
        connection.userName = v3 ? parsed->user.name : "anonymous";
    }
    connection.address = *parsed;
    connection.channel = ChannelTo(*parsed);
    connection.limits = net::TimeoutsInForce();
    auto requester = RequesterFor(connection.channel, connection.limits);
    if (const int32_t result =
            ReadDevices(requester, parsed->host, connection.devices, ExportDeadline(connection.limits));
        result != code::kOk) {
        return result;
    }

    server->TimeOut = corvane::net::WholeSeconds(connection.limits.call);
    server->TRPCVersion = ProtocolVersion(connection.address.version);
    Forget(*server);
    // The handle's strings point into the kept connection.
    Connection& kept = GetState().handles.AddConnection(*server, std::move(connection));
    server->HostName = kept.hostName.data();
    server->UserName = kept.userName.data();
    server->Password = nullptr;
    return code::kOk;
}

}  // namespace

CORVANE_ENTRY INIT_connectToNonStandardServer(const char* address, const char* userName,
                                              const char* /*password*/, int32_t /*port*/,
                                              int32_t /*protocol*/, int32_t /*retries*/,
                                              CorvaneServerHandle* server, void* /*reserved*/) {
    return kit::Guarded([&] { return Connect(address, userName, server); });
}

CORVANE_ENTRY INIT_connectToServer(const char* address, CorvaneServerHandle* server, void* /*reserved*/) {
    return kit::Guarded([&] { return Connect(address, nullptr, server); });
}

CORVANE_ENTRY INIT_disconnectFromServer(CorvaneServerHandle* server, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (!IsConnected(server)) return code::kInvalidHandle;
        Forget(*server);
        return code::kOk;
    });
}

// The device names, asked again at every call; the array and each name are
// released through corvane_free.
CORVANE_ENTRY DEV_getPrettyDeviceNameList(CorvaneServerHandle* server, char*** names, int32_t* count,
                                          void* /*reserved*/) {
    return kit::Guarded([&] {
        if (names == nullptr || count == nullptr) return code::kBadParam;
        const auto target = AgentOf(server);
        if (!target) return code::kInvalidHandle;
        std::vector<Device> devices;
        auto requester = RequesterFor(target->channel, target->limits);
        if (const int32_t result =
                ReadDevices(requester, target->address.host, devices, ExportDeadline(target->limits));
            result != code::kOk) {
            return result;
        }
        std::vector<std::string> deviceNames;
        for (const Device& device : devices) deviceNames.push_back(device.name);
        const bool kept = GetState().handles.ChangeConnection(server, [&](Connection* connection) {
            if (connection == nullptr || server->UID != target->uid) return false;
            connection->devices = std::move(devices);
            if (connection->currentDevice >= connection->devices.size()) connection->currentDevice = 0;
            return true;
        });
        if (!kept) return code::kInvalidHandle;
        char** array = kit::HandedOut().StringList(deviceNames);
        if (array == nullptr) return code::kNoMemory;
        *names = array;
        *count = static_cast<int32_t>(deviceNames.size());
        return code::kOk;
    });
}
