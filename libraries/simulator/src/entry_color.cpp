// CLDF_* entry points: color-default keys and their options, walked with the
// kit's navigator (the end of the keys answers 2, the end of a key's options
// 3). Keys and their selected options belong to the printer; each session
// keeps its own place among them.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "library_kit/color_cursor.h"
#include "src/library_state.h"
#include "src/settings_store.h"

using namespace corvanesim;

namespace {

namespace cldf = ::corvane::cldf;
using Navigator = kit::ColorNavigator<ColorKey>;

// The printer of a color session with the session's place among its keys.
// Used with the printers lock held alone (kit::GuardedColor<ChangingPrinters>): the keys'
// selected options are the printer's, shared by its sessions; the returned
// session keeps the cursor alive.
struct SessionNavigator {
    std::shared_ptr<Session> session;
    Navigator navigator;
};
std::optional<SessionNavigator> NavigatorOf(const ColorHandle* color) {
    auto session = color ? SessionOf(color->SecureHandle) : nullptr;
    if (session == nullptr) return std::nullopt;
    Navigator navigator(GetState().model.servers[session->server].printer.colorKeys, session->color);
    return SessionNavigator{std::move(session), navigator};
}

// Answers a string-handing call with its scripted output, if any.
[[nodiscard]] std::optional<int32_t> ScriptedString(const char* entryPoint, const char* match, char** value) {
    if (value == nullptr) return std::nullopt;
    const auto output = TakeScriptedOutput(entryPoint, match);
    if (!output) return std::nullopt;
    *value = HandOutScripted(*output);
    return code::kOk;
}

// A save's content, taken under the printers lock; `order` tells newer from
// older saves.
struct PendingSave {
    std::string folder;
    std::string stateName;
    Selections selections;
    uint64_t order = 0;
};

PendingSave TakeSave(const Printer& printer) {
    static std::atomic<uint64_t> taken{0};
    return {GetState().stateFolder, printer.stateName, SelectionsOf(printer), ++taken};
}

// Writes `save` unless a newer save of the same printer was written already.
std::string WriteSave(const PendingSave& save) {
    static std::mutex writing;
    static std::map<std::string, uint64_t> written;  // state file -> order of its last save
    std::lock_guard lock(writing);
    uint64_t& last = written[StateFilePath(save.folder, save.stateName)];
    if (save.order < last) return "";
    const std::string error = SaveSelections(save.folder, save.stateName, save.selections);
    if (error.empty()) last = save.order;
    return error;
}

}  // namespace

CORVANE_ENTRY CLDF_openSession(CorvaneServerHandle* server, const char* deviceName, const char* argument1,
                               const char* argument2, const char* argument3, int32_t argument4, int32_t mode,
                               ColorHandle* color, void* reserved) {
    return kit::GuardedColor<ReadingPrinters>([&] {
        if (auto scripted = Enter("CLDF_openSession", deviceName, server, deviceName, argument1, argument2,
                                  argument3, argument4, mode, color, reserved)) {
            return *scripted;
        }
        State& state = GetState();
        const auto index = ServerIndexOf(server);
        if (!index || *index >= state.model.servers.size() || color == nullptr) return cldf::kInvalidHandle;
        const Printer& printer = state.model.servers[*index].printer;
        const auto& names = state.deviceNameOverride.value_or(printer.deviceNames);
        if (deviceName == nullptr || std::find(names.begin(), names.end(), deviceName) == names.end()) {
            return cldf::kUnknownDevice;
        }
        auto session = std::make_shared<Session>();
        session->server = *index;
        return state.handles.ReadConnection(server, [&](const Connection* connection) {
            if (connection == nullptr) return cldf::kInvalidHandle;
            state.handles.AddSession(*color, server, std::move(session));
            return code::kOk;
        });
    });
}

CORVANE_ENTRY CLDF_closeSession(ColorHandle* color, void* reserved) {
    return kit::GuardedColor<ReadingPrinters>([&] {
        if (auto scripted = Enter("CLDF_closeSession", nullptr, color, reserved)) return *scripted;
        if (color == nullptr || !GetState().handles.RemoveSession(color->SecureHandle)) {
            return cldf::kInvalidHandle;
        }
        return code::kOk;
    });
}

// Persists the printer's selected options (settings_store.h); the built-in
// printer keeps them in memory only. The selections are taken under the
// printers lock and written without it, so other handles are answered while
// the file is written; saves are written one at a time, and a save taken
// before one already written is not written over it.
CORVANE_ENTRY CLDF_saveSettings(ColorHandle* color, void* reserved) {
    return kit::GuardedColor([&] {
        PendingSave save;
        {
            const ReadingPrinters reading;
            if (auto scripted = Enter("CLDF_saveSettings", nullptr, color, reserved)) return *scripted;
            const auto session = color ? SessionOf(color->SecureHandle) : nullptr;
            if (session == nullptr) return cldf::kInvalidHandle;
            const Printer& printer = GetState().model.servers[session->server].printer;
            if (printer.stateName.empty()) return code::kOk;
            save = TakeSave(printer);
        }
        const std::string error = WriteSave(save);
        if (error.empty()) return code::kOk;
        std::fprintf(stderr, "corvanesim: saving color defaults: %s\n", error.c_str());
        return cldf::kInternalError;
    });
}

// Writes at most kCorvaneKeyBufferSize bytes, terminator included.
CORVANE_ENTRY CLDF_getCurrentKey(ColorHandle* color, char* key, void* reserved) {
    return kit::GuardedColor<ChangingPrinters>([&] {
        if (auto scripted =
                Enter("CLDF_getCurrentKey", nullptr, color, static_cast<const void*>(key), reserved)) {
            return *scripted;
        }
        if (auto output = key ? TakeScriptedOutput("CLDF_getCurrentKey", nullptr) : std::nullopt) {
            if (output->text) kit::CopyKeyName(*output->text, key);
            return code::kOk;
        }
        auto navigator = NavigatorOf(color);
        return navigator ? navigator->navigator.GetCurrentKey(key) : cldf::kInvalidHandle;
    });
}

CORVANE_ENTRY CLDF_setCurrentKey(ColorHandle* color, const char* key, void* reserved) {
    return kit::GuardedColor<ChangingPrinters>([&] {
        if (auto scripted = Enter("CLDF_setCurrentKey", key, color, key, reserved)) return *scripted;
        auto navigator = NavigatorOf(color);
        return navigator ? navigator->navigator.SetCurrentKey(key) : cldf::kInvalidHandle;
    });
}

CORVANE_ENTRY CLDF_setNextKey(ColorHandle* color, void* reserved) {
    return kit::GuardedColor<ChangingPrinters>([&] {
        if (auto scripted = Enter("CLDF_setNextKey", nullptr, color, reserved)) return *scripted;
        auto navigator = NavigatorOf(color);
        return navigator ? navigator->navigator.SetNextKey() : cldf::kInvalidHandle;
    });
}

CORVANE_ENTRY CLDF_getNextValue(ColorHandle* color, char** value, void* reserved) {
    return kit::GuardedColor<ChangingPrinters>([&] {
        if (auto scripted = Enter("CLDF_getNextValue", nullptr, color, value, reserved)) return *scripted;
        if (auto scripted = ScriptedString("CLDF_getNextValue", nullptr, value)) return *scripted;
        auto navigator = NavigatorOf(color);
        return navigator ? navigator->navigator.GetNextValue(value) : cldf::kInvalidHandle;
    });
}

CORVANE_ENTRY CLDF_setCurrentKey_getDefaultValue(ColorHandle* color, const char* key, char** value,
                                                 void* reserved) {
    return kit::GuardedColor<ChangingPrinters>([&] {
        if (auto scripted = Enter("CLDF_setCurrentKey_getDefaultValue", key, color, key, value, reserved)) {
            return *scripted;
        }
        if (auto scripted = ScriptedString("CLDF_setCurrentKey_getDefaultValue", key, value))
            return *scripted;
        auto navigator = NavigatorOf(color);
        return navigator ? navigator->navigator.GetDefaultValue(key, value) : cldf::kInvalidHandle;
    });
}

CORVANE_ENTRY CLDF_setCurrentKey_setDefaultValue(ColorHandle* color, const char* key, const char* value,
                                                 void* reserved) {
    return kit::GuardedColor<ChangingPrinters>([&] {
        if (auto scripted = Enter("CLDF_setCurrentKey_setDefaultValue", key, color, key, value, reserved)) {
            return *scripted;
        }
        auto navigator = NavigatorOf(color);
        return navigator ? navigator->navigator.SetDefaultValue(key, value) : cldf::kInvalidHandle;
    });
}
