#include "src/library_state.h"

#include <cstdlib>

#include "src/startup.h"

namespace corvanesim {
namespace {

void Warn(const std::vector<std::string>& warnings) {
    for (const auto& warning : warnings) std::fprintf(stderr, "corvanesim: %s\n", warning.c_str());
}

}  // namespace

State::State() {
    try {
        std::vector<std::string> warnings;
        stateFolder = DefaultStateFolder();
        model = LoadStartupModel(stateFolder, warnings);
        if (const char* failures = std::getenv("CORVANE_SIM_FAIL")) {
            for (auto& script : ParseInjectedFailures(failures, warnings))
                recorder.AddScript(std::move(script));
        }
        Warn(warnings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvanesim: %s: using the built-in printer\n", e.what());
        model = BuiltInModel();
        stateFolder.clear();
        recorder.Reset();
    }
}

State& GetState() {
    static State state;
    return state;
}

std::optional<std::size_t> ServerIndexOf(const CorvaneServerHandle* server) {
    return GetState().handles.ReadConnection(server,
                                             [](const Connection* connection) -> std::optional<std::size_t> {
                                                 if (connection == nullptr) return std::nullopt;
                                                 return connection->server;
                                             });
}

Server* ServerOf(const CorvaneServerHandle* server) {
    State& state = GetState();
    const auto index = ServerIndexOf(server);
    if (!index || *index >= state.model.servers.size()) return nullptr;
    return &state.model.servers[*index];
}

std::shared_ptr<Session> SessionOf(int32_t secureHandle) {
    State& state = GetState();
    std::shared_ptr<Session> session = state.handles.FindSession(secureHandle);
    // A session of a server the current model no longer has is gone.
    if (session == nullptr || session->server >= state.model.servers.size()) return nullptr;
    return session;
}

}  // namespace corvanesim
