/*
 * Owns the single State object and the lookups that work on it. The first GetState call loads
 * everything through StartupState, and later calls return the same object. Enter leads to
 * RecordCall or straight to TakeScriptedResult, so scripts answer calls whether or not these are
 * logged.
 */
#include "state.h"

#include <cstdlib>
#include <cstring>

#include "startup.h"

namespace corvanesim {
namespace {

void Warn(const std::vector<std::string>& warnings) {
    for (const auto& warning : warnings) std::fprintf(stderr, "corvanesim: %s\n", warning.c_str());
}

// Must not reach GetState, directly or through what it calls: the static there is still being
// initialized. An exception discards the partly built state and gives a default one.
State StartupState() {
    try {
        std::vector<std::string> warnings;
        State state;
        // Set before the model is loaded, because the saved selections are read from this folder.
        state.stateFolder = DefaultStateFolder();
        state.model = LoadStartupModel(state.stateFolder, warnings);
        if (const char* failures = std::getenv("CORVANE_SIM_FAIL")) {
            state.scripts = ParseInjectedFailures(failures, warnings);
        }
        Warn(warnings);
        return state;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvanesim: %s: using the built-in printer\n", e.what());
        return State{};
    }
}

}  // namespace

State& GetState() {
    static State state = StartupState();
    return state;
}

Server* ServerOf(const CorvaneServerHandle* server) {
    State& state = GetState();
    const Connection* connection = state.handles.ConnectionOf(server);
    // A connection stores an index, not a pointer, so it can outlive a change of model; the range
    // check catches an index the current model no longer has.
    if (connection == nullptr || connection->server >= state.model.servers.size()) return nullptr;
    return &state.model.servers[connection->server];
}

Session* SessionOf(int32_t secureHandle) {
    State& state = GetState();
    Session* session = state.handles.FindSession(secureHandle);
    // A session of a server the current model no longer has is gone.
    if (session == nullptr || session->server >= state.model.servers.size()) return nullptr;
    return session;
}

std::string FormatArgument(const char* text) {
    if (text == nullptr) return "null";
    constexpr std::size_t kShown = 200;
    // Looks at no more than 201 bytes, just enough to tell a text of 200, shown whole, from a
    // longer one, which is cut and gets "..." after the closing quote.
    const std::size_t length = strnlen(text, kShown + 1);
    std::string quoted = "\"" + std::string(text, length > kShown ? kShown : length) + "\"";
    return length > kShown ? quoted + "..." : quoted;
}

std::string FormatArgument(const void* pointer) {
    if (pointer == nullptr) return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "@%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
    return buffer;
}

std::optional<int32_t> RecordCall(const char* entryPoint, const char* match,
                                  const std::vector<std::string>& arguments) {
    State& state = GetState();
    std::string line = std::string(entryPoint) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        line += (i ? ", " : "") + arguments[i];
    }
    // Dropping the oldest entry before adding keeps the log from growing past its limit.
    if (state.calls.size() == kMaxRecordedCalls) state.calls.pop_front();
    state.calls.push_back(line + ")");
    return TakeScriptedResult(entryPoint, match);
}

std::optional<int32_t> TakeScriptedResult(const char* entryPoint, const char* match) {
    State& state = GetState();
    // The first fitting script in list order wins. One with a match never answers a call whose
    // match is null.
    for (auto script = state.scripts.begin(); script != state.scripts.end(); ++script) {
        if (script->entryPoint != entryPoint) continue;
        if (script->match && (match == nullptr || *script->match != match)) continue;
        const int32_t result = script->result;
        // A script with 1 remaining is erased after this answer, while a negative count is never
        // lowered. The result was copied above because erasing invalidates the iterator.
        if (script->remaining > 0 && --script->remaining == 0) state.scripts.erase(script);
        return result;
    }
    return std::nullopt;
}

std::optional<ScriptedOutput> TakeScriptedOutput(const char* entryPoint, const char* match) {
    auto& outputs = GetState().scriptedOutputs;
    for (auto output = outputs.begin(); output != outputs.end(); ++output) {
        if (output->entryPoint != entryPoint) continue;
        if (output->match && (match == nullptr || *output->match != match)) continue;
        // Copied before the erase below can destroy the entry; the copy still holds the count from
        // before this call.
        ScriptedOutput taken = *output;
        if (output->remaining > 0 && --output->remaining == 0) outputs.erase(output);
        return taken;
    }
    return std::nullopt;
}

}  // namespace corvanesim
