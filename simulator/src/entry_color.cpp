// CLDF_* entry points: color-default keys and their options.
//
// The end of the keys is reported with 2 (COLOR_DEFAULT_INVALID_KEY), the end
// of a key's options with 3 (COLOR_DEFAULT_INVALID_VALUE).
#include <algorithm>
#include <cstring>

#include "settings_store.h"
#include "state.h"

using namespace corvanesim;

namespace {

namespace cldf = ::corvane::cldf;

struct ColorSession {
    Session* session;
    Printer* printer;
};

std::optional<ColorSession> ColorSessionOf(const ColorHandle* color) {
    Session* session = color ? SessionOf(color->SecureHandle) : nullptr;
    if (session == nullptr) return std::nullopt;
    return ColorSession{session, &GetState().model.servers[session->server].printer};
}

std::optional<std::size_t> FindKey(const Printer& printer, const char* key) {
    const auto& keys = printer.colorKeys;
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const ColorKey& k) { return k.name == key; });
    if (found == keys.end()) return std::nullopt;
    return static_cast<std::size_t>(found - keys.begin());
}

// Makes `key` current; returns 0 or a color-defaults code.
int32_t MakeCurrent(ColorSession& color, const char* key) {
    if (key == nullptr) return cldf::kNullKey;
    const auto index = FindKey(*color.printer, key);
    if (!index) return cldf::kInvalidKey;
    color.session->colorKey = *index;
    color.session->nextOption = 0;
    return 0;
}

ColorKey* CurrentKey(ColorSession& color) {
    auto& keys = color.printer->colorKeys;
    return color.session->colorKey < keys.size() ? &keys[color.session->colorKey] : nullptr;
}

}  // namespace

CORVANE_ENTRY CLDF_openSession(CorvaneServerHandle* server, const char* deviceName,
                                   const char* argument1, const char* argument2,
                                   const char* argument3, int32_t argument4, int32_t mode,
                                   ColorHandle* color, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_openSession", deviceName, server, deviceName, argument1, argument2,
                              argument3, argument4, mode, color, reserved)) {
        return *scripted;
    }
    State& state = GetState();
    const auto connection = server ? state.connections.find(server->UID) : state.connections.end();
    if (connection == state.connections.end() || color == nullptr) return cldf::kInvalidHandle;
    const Printer& printer = state.model.servers[connection->second.server].printer;
    const auto& names = state.deviceNameOverride.value_or(printer.deviceNames);
    if (deviceName == nullptr || std::find(names.begin(), names.end(), deviceName) == names.end()) {
        return cldf::kUnknownDevice;
    }
    color->SecureHandle = state.nextId++;
    color->Server = server;
    state.sessions[color->SecureHandle] = Session{connection->second.server, ""};
    return 0;
}

CORVANE_ENTRY CLDF_closeSession(ColorHandle* color, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_closeSession", nullptr, color, reserved)) return *scripted;
    if (color == nullptr || GetState().sessions.erase(color->SecureHandle) == 0) return cldf::kInvalidHandle;
    return 0;
}

// Persists the printer's selected options (settings_store.h); the built-in
// printer keeps them in memory only.
CORVANE_ENTRY CLDF_saveSettings(ColorHandle* color, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_saveSettings", nullptr, color, reserved)) return *scripted;
    auto session = ColorSessionOf(color);
    if (!session) return cldf::kInvalidHandle;
    const Printer& printer = *session->printer;
    if (printer.stateName.empty()) return 0;
    try {
        const std::string error = SaveSelections(GetState().stateFolder, printer.stateName, SelectionsOf(printer));
        if (error.empty()) return 0;
        std::fprintf(stderr, "corvanesim: saving color defaults: %s\n", error.c_str());
    } catch (const std::exception&) {
    }
    return cldf::kInternalError;
}

// Writes at most kCorvaneKeyBufferSize bytes, terminator included.
CORVANE_ENTRY CLDF_getCurrentKey(ColorHandle* color, char* key, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_getCurrentKey", nullptr, color, static_cast<const void*>(key), reserved)) {
        return *scripted;
    }
    if (auto output = key ? TakeScriptedOutput("CLDF_getCurrentKey", nullptr) : std::nullopt) {
        if (output->text) {
            const std::size_t length = std::min(output->text->size(), std::size_t{kCorvaneKeyBufferSize - 1});
            std::memcpy(key, output->text->data(), length);
            key[length] = '\0';
        }
        return 0;
    }
    auto session = ColorSessionOf(color);
    if (!session) return cldf::kInvalidHandle;
    if (key == nullptr) return cldf::kNullKey;
    const ColorKey* current = CurrentKey(*session);
    if (current == nullptr) return cldf::kInvalidKey;
    const std::size_t length = std::min(current->name.size(), std::size_t{kCorvaneKeyBufferSize - 1});
    std::memcpy(key, current->name.data(), length);
    key[length] = '\0';
    return 0;
}

CORVANE_ENTRY CLDF_setCurrentKey(ColorHandle* color, const char* key, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_setCurrentKey", key, color, key, reserved)) return *scripted;
    auto session = ColorSessionOf(color);
    if (!session) return cldf::kInvalidHandle;
    return MakeCurrent(*session, key);
}

CORVANE_ENTRY CLDF_setNextKey(ColorHandle* color, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_setNextKey", nullptr, color, reserved)) return *scripted;
    auto session = ColorSessionOf(color);
    if (!session) return cldf::kInvalidHandle;
    if (session->session->colorKey + 1 >= session->printer->colorKeys.size()) return cldf::kInvalidKey;
    ++session->session->colorKey;
    session->session->nextOption = 0;
    return 0;
}

CORVANE_ENTRY CLDF_getNextValue(ColorHandle* color, char** value, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_getNextValue", nullptr, color, value, reserved)) return *scripted;
    if (auto output = value ? TakeScriptedOutput("CLDF_getNextValue", nullptr) : std::nullopt) {
        *value = HandOutScripted(*output);
        return 0;
    }
    auto session = ColorSessionOf(color);
    if (!session) return cldf::kInvalidHandle;
    if (value == nullptr) return cldf::kNullValue;
    const ColorKey* current = CurrentKey(*session);
    if (current == nullptr) return cldf::kInvalidKey;
    if (session->session->nextOption >= current->options.size()) return cldf::kInvalidValue;
    *value = HandOutString(current->options[session->session->nextOption++]);
    return 0;
}

CORVANE_ENTRY CLDF_setCurrentKey_getDefaultValue(ColorHandle* color, const char* key,
                                                     char** value, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_setCurrentKey_getDefaultValue", key, color, key, value, reserved)) {
        return *scripted;
    }
    if (auto output = value ? TakeScriptedOutput("CLDF_setCurrentKey_getDefaultValue", key) : std::nullopt) {
        *value = HandOutScripted(*output);
        return 0;
    }
    auto session = ColorSessionOf(color);
    if (!session) return cldf::kInvalidHandle;
    if (value == nullptr) return cldf::kNullValue;
    if (const int32_t result = MakeCurrent(*session, key); result != 0) return result;
    *value = HandOutString(CurrentKey(*session)->selected);
    return 0;
}

CORVANE_ENTRY CLDF_setCurrentKey_setDefaultValue(ColorHandle* color, const char* key,
                                                     const char* value, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_setCurrentKey_setDefaultValue", key, color, key, value, reserved)) {
        return *scripted;
    }
    auto session = ColorSessionOf(color);
    if (!session) return cldf::kInvalidHandle;
    if (const int32_t result = MakeCurrent(*session, key); result != 0) return result;
    if (value == nullptr) return cldf::kNullValue;
    ColorKey* current = CurrentKey(*session);
    if (std::find(current->options.begin(), current->options.end(), value) == current->options.end()) {
        return cldf::kInvalidValue;
    }
    current->selected = value;
    return 0;
}

CORVANE_ENTRY CLDF_getDefaultValue(ColorHandle* color, char** value, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_getDefaultValue", nullptr, color, value, reserved)) return *scripted;
    return code::kFunctionNotAvailable;
}

CORVANE_ENTRY CLDF_setDefaultValue(ColorHandle* color, const char* value, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("CLDF_setDefaultValue", value, color, value, reserved)) return *scripted;
    return code::kFunctionNotAvailable;
}
