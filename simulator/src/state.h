// The simulator's process-wide state: model, sessions, scripts, call log and
// the memory it has handed out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/library_exports.h"
#include "corvane/result_codes.h"
#include "model.h"

namespace corvanesim {

// The library result codes the simulator answers with.
namespace code = ::corvane;

struct ScriptedResult {
    std::string entryPoint;
    std::optional<std::string> match;
    int32_t result;
    int32_t remaining;  // < 0: forever
};

// A scripted success of an entry point that hands out a string.
struct ScriptedOutput {
    std::string entryPoint;
    std::optional<std::string> match;
    std::optional<std::string> text;  // nullopt: a null string
    int32_t length;
    int32_t remaining;  // < 0: forever
};

// A connection made through a server handle; the handle's strings point
// into it.
struct Connection {
    std::size_t server;  // index into the model's servers
    std::string hostName;
    std::string userName;
    std::optional<std::string> password;
};

struct Session {
    std::size_t server;  // index into the model's servers
    std::string locale;
    std::size_t colorKey = 0;    // current color key
    std::size_t nextOption = 0;  // next option of the current key
};

struct State {
    Model model = BuiltInModel();
    std::string stateFolder;  // where CLDF_saveSettings keeps saved color defaults
    std::map<std::string, AttributeValues> attributeOverrides;
    std::optional<std::vector<std::string>> deviceNameOverride;
    std::vector<ScriptedResult> scripts;
    std::vector<std::string> calls;
    bool recordCalls = true;  // off: calls are answered without being recorded
    std::set<void*> liveAllocations;
    int32_t freeErrors = 0;
    std::map<int32_t, Connection> connections;  // server handle UID -> connection
    std::map<int32_t, Session> sessions;        // SecureHandle -> session
    int32_t nextId = 1;
    std::vector<ScriptedOutput> scriptedOutputs;
};

// The state, to be used under the lock. The first use loads the model files,
// the saved color defaults and the injected failures (startup.h).
State& GetState();
std::recursive_mutex& StateMutex();

// Memory handed to VEZAVODI; released only through corvane_free.
char* HandOutString(const std::string& text);
void* HandOutBlock(std::size_t size);

// The server a connected server handle belongs to, or null.
Server* ServerOf(const CorvaneServerHandle* server);
// The session behind a session handle, or null.
Session* SessionOf(int32_t secureHandle);

std::string FormatArgument(const char* text);
std::string FormatArgument(const void* pointer);
template <typename T>
std::enable_if_t<std::is_integral_v<T>, std::string> FormatArgument(T value) {
    return std::to_string(value);
}

// Records a call and tells whether a script answers it instead.
std::optional<int32_t> RecordCall(const char* entryPoint, const char* match,
                                  const std::vector<std::string>& arguments);

// The scripted result that answers this call, if any; counts the call
// against the script.
std::optional<int32_t> TakeScriptedResult(const char* entryPoint, const char* match);

// Records the call (its arguments are formatted only while recording is on)
// and tells whether a script answers it instead.
template <typename... Args>
std::optional<int32_t> Enter(const char* entryPoint, const char* match, Args... args) {
    if (!GetState().recordCalls) return TakeScriptedResult(entryPoint, match);
    return RecordCall(entryPoint, match, {FormatArgument(args)...});
}

// The scripted output that answers this call of `entryPoint` (whose string
// argument is `match`), if any; counts the call against the script.
std::optional<ScriptedOutput> TakeScriptedOutput(const char* entryPoint, const char* match);
// The scripted text handed out as the library's string (null for no text).
inline char* HandOutScripted(const ScriptedOutput& output) {
    return output.text ? HandOutString(*output.text) : nullptr;
}

}  // namespace corvanesim
