// INIT_* and DEV_* entry points.
#include "src/library_state.h"
#include "src/shaped_lists.h"

using namespace corvanesim;

namespace {

// Which server answers to `address`.
std::optional<std::size_t> FindServer(const char* address) {
    const auto& servers = GetState().model.servers;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        for (const auto& known : servers[i].addresses) {
            if (known == address) return i;
        }
    }
    return std::nullopt;
}

// Ends the connection behind `server`, whose strings it owned.
void Forget(CorvaneServerHandle& server) {
    GetState().handles.RemoveConnection(server.UID);
    server.HostName = server.UserName = server.Password = nullptr;
}

}  // namespace

CORVANE_ENTRY INIT_connectToNonStandardServer(const char* address, const char* userName, const char* password,
                                              int32_t port, int32_t protocol, int32_t retries,
                                              CorvaneServerHandle* server, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("INIT_connectToNonStandardServer", address, address, userName, password,
                                  port, protocol, retries, server, reserved)) {
            return *scripted;
        }
        if (address == nullptr || server == nullptr) return code::kBadParam;
        const auto found = FindServer(address);
        if (!found) return code::kHostNotFound;
        Connection made{*found, address, userName ? userName : "guest",
                        password ? std::optional<std::string>(password) : std::nullopt};
        Forget(*server);
        Connection& connection = GetState().handles.AddConnection(*server, std::move(made));
        server->HostName = connection.hostName.data();
        server->UserName = connection.userName.data();
        server->Password = connection.password ? connection.password->data() : nullptr;
        server->TimeOut = 30;
        server->TRPCVersion = protocol;
        return code::kOk;
    });
}

CORVANE_ENTRY INIT_connectToServer(const char* address, CorvaneServerHandle* server, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("INIT_connectToServer", address, address, server, reserved)) {
            return *scripted;
        }
        return code::kFunctionNotAvailable;
    });
}

CORVANE_ENTRY INIT_disconnectFromServer(CorvaneServerHandle* server, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("INIT_disconnectFromServer", nullptr, server, reserved)) {
            return *scripted;
        }
        if (ServerOf(server) == nullptr) return code::kInvalidHandle;
        Forget(*server);
        return code::kOk;
    });
}

CORVANE_ENTRY DEV_getPrettyDeviceNameList(CorvaneServerHandle* server, char*** names, int32_t* count,
                                          void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("DEV_getPrettyDeviceNameList", nullptr, server, names, count, reserved)) {
            return *scripted;
        }
        if (names == nullptr || count == nullptr) return code::kBadParam;
        const Server* connected = ServerOf(server);
        if (connected == nullptr) return code::kInvalidHandle;
        if (const auto shaped = ServeShapedDeviceList(names, count)) return *shaped;
        const auto& list = GetState().deviceNameOverride.value_or(connected->printer.deviceNames);
        char** array = kit::HandedOut().StringList(list);
        if (array == nullptr) return code::kNoMemory;
        *names = array;
        *count = static_cast<int32_t>(list.size());
        return code::kOk;
    });
}
