// The simulator's process-wide state: model, connections and sessions,
// scripts and call log. The memory it hands out is the kit's (HandedOut()).
//
// Locking: calls on different handles run at once. The printers (the model
// and what tests lay over it) sit behind a reader/writer lock kept in stripes
// (kit::ReadMostlyMutex), so that readers on many threads share no cache
// line: entry points read them under it shared (ReadingPrinters), the control
// interface and the color calls, which move a printer's selected options,
// hold it alone. The handle
// tables lock themselves, shard by shard, only for a look-up or an update
// (kit::HandleTables); a session found is kept alive by its shared_ptr, and
// guards its own served lists. The call recorder, HandedOut() and the
// template listings lock themselves, briefly. Lock order: the printers, then
// the tables (or, with none of their locks held, a session's served lists);
// the others are taken last and alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/result_codes.h"
#include "library_kit/color_cursor.h"
#include "library_kit/entry_guard.h"
#include "library_kit/handed_out_memory.h"
#include "library_kit/handle_tables.h"
#include "library_kit/read_mostly_mutex.h"
#include "library_kit/served_list.h"
#include "library_kit/template_listings.h"
#include "src/call_recorder.h"
#include "src/model.h"

namespace corvanesim {

// The library result codes the simulator answers with.
namespace code = ::corvane;
namespace kit = ::corvane::kit;

// A connection made through a server handle; the handle's strings point
// into it. Fixed once made.
struct Connection {
    std::size_t server;  // index into the model's servers
    std::string hostName;
    std::string userName;
    std::optional<std::string> password;
};

struct Session {
    std::size_t server = 0;   // index into the model's servers
    std::string locale;       // fixed once opened, like the encoding
    std::string encoding;     // localization sessions: what display texts are handed out in
    kit::ColorCursor color;   // color sessions: among the printer's color keys (under the printers lock)
    std::mutex servedLock;    // over served: a session two threads misuse at once stays whole
    kit::ServedLists served;  // attribute sessions: the value lists handed out
};

using HandleTables = kit::HandleTables<Connection, std::shared_ptr<Session>>;

struct State {
    State();  // loads the model files, the saved color defaults and the injected failures (startup.h)
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The printers: what follows up to `handles`, under printersLock.
    kit::ReadMostlyMutex printersLock;
    Model model = BuiltInModel();
    std::string stateFolder;  // where CLDF_saveSettings keeps saved color defaults
    std::map<std::string, AttributeValues> attributeOverrides;
    std::optional<std::vector<std::string>> deviceNameOverride;

    HandleTables handles;
    kit::TemplateListings listedTemplates;
    CallRecorder recorder;
};

State& GetState();

// Holds the printers lock shared (reading) or alone (changing) while it lives:
// what an entry point holds under the kit's guard (kit::Guarded<ReadingPrinters>;
// CLDF_* entry points that walk or change a printer's color keys:
// kit::GuardedColor<ChangingPrinters>).
class ReadingPrinters {
public:
    ReadingPrinters() : lock_(GetState().printersLock) {}

private:
    std::shared_lock<kit::ReadMostlyMutex> lock_;
};
class ChangingPrinters {
public:
    ChangingPrinters() : lock_(GetState().printersLock) {}

private:
    std::lock_guard<kit::ReadMostlyMutex> lock_;
};

// These read the printers: under the printers lock.
// The server index of the connection behind a server handle; nullopt for none.
std::optional<std::size_t> ServerIndexOf(const CorvaneServerHandle* server);
// The server a connected server handle belongs to, or null.
Server* ServerOf(const CorvaneServerHandle* server);
// The session behind a session handle, or null.
std::shared_ptr<Session> SessionOf(int32_t secureHandle);

// Records the call (its arguments are formatted only while recording is on)
// and tells whether a script answers it instead.
template <typename... Args>
[[nodiscard]] std::optional<int32_t> Enter(const char* entryPoint, const char* match, Args... args) {
    CallRecorder& recorder = GetState().recorder;
    if (!recorder.Recording()) return recorder.TakeScriptedResult(entryPoint, match);
    return recorder.RecordCall(entryPoint, match, {FormatArgument(args)...});
}

// The scripted output that answers this call of `entryPoint` (whose string
// argument is `match`), if any; counts the call against the script.
inline std::optional<ScriptedOutput> TakeScriptedOutput(const char* entryPoint, const char* match) {
    return GetState().recorder.TakeScriptedOutput(entryPoint, match);
}
// The scripted text handed out as the library's string (null for no text).
inline char* HandOutScripted(const ScriptedOutput& output) {
    return output.text ? kit::HandedOut().String(*output.text) : nullptr;
}

}  // namespace corvanesim
