// The simulator's process-wide state: model, connections and sessions,
// scripts and call log. The memory it hands out is the kit's (HandedOut()).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/result_codes.h"
#include "library_kit/color_cursor.h"
#include "library_kit/handed_out_memory.h"
#include "library_kit/handle_tables.h"
#include "library_kit/served_list.h"
#include "library_kit/template_listings.h"
#include "model.h"

namespace corvanesim {

// The library result codes the simulator answers with.
namespace code = ::corvane;
namespace kit = ::corvane::kit;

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
    std::string encoding{};     // localization sessions: what display texts are handed out in
    kit::ColorCursor color{};   // color sessions: among the printer's color keys
    kit::ServedLists served{};  // attribute sessions: the value lists handed out
};

// Recorded calls kept at most: a long run with recording on keeps the newest
// ones and its memory stays bounded.
inline constexpr std::size_t kMaxRecordedCalls = 16384;

struct State {
    Model model = BuiltInModel();
    std::string stateFolder;  // where CLDF_saveSettings keeps saved color defaults
    std::map<std::string, AttributeValues> attributeOverrides;
    std::optional<std::vector<std::string>> deviceNameOverride;
    std::vector<ScriptedResult> scripts;
    std::deque<std::string> calls;  // the newest kMaxRecordedCalls
    bool recordCalls = true;        // off: calls are answered without being recorded
    kit::HandleTables<Connection, Session> handles;
    kit::TemplateListings listedTemplates;
    std::vector<ScriptedOutput> scriptedOutputs;
};

// The state, to be used under the library lock (kit::LibraryLock). The first
// use loads the model files, the saved color defaults and the injected
// failures (startup.h).
State& GetState();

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
    return output.text ? kit::HandedOut().String(*output.text) : nullptr;
}

}  // namespace corvanesim
