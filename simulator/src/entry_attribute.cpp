// ATTR_* and LOCL_* entry points.
#include "state.h"

using namespace corvanesim;

namespace {

// Opens a session on the server behind `server` and fills the handle.
template <typename Handle>
int32_t OpenSession(CorvaneServerHandle* server, Handle* handle, const std::string& locale) {
    if (handle == nullptr) return code::kBadParam;
    State& state = GetState();
    const auto connection = server ? state.connections.find(server->UID) : state.connections.end();
    if (connection == state.connections.end()) return code::kInvalidHandle;
    handle->SecureHandle = state.nextId++;
    handle->Server = server;
    state.sessions[handle->SecureHandle] = Session{connection->second.server, locale};
    return 0;
}

template <typename Handle>
int32_t CloseSession(Handle* handle) {
    if (handle == nullptr) return code::kBadParam;
    return GetState().sessions.erase(handle->SecureHandle) != 0 ? 0 : code::kInvalidHandle;
}

template <typename Handle>
Printer* PrinterOf(const Handle* handle) {
    Session* session = handle ? SessionOf(handle->SecureHandle) : nullptr;
    return session ? &GetState().model.servers[session->server].printer : nullptr;
}

// What the printer serves for `key`: an override first, then the model.
const AttributeValues* FindAttribute(const Printer& printer, const std::string& key) {
    // Overrides are not tied to a server, so one set for a key hides that key's model value on all
    // of them. The returned pointer leads into the live tables and is good only until they change;
    // null means the key is in neither.
    const State& state = GetState();
    if (const auto found = state.attributeOverrides.find(key); found != state.attributeOverrides.end()) {
        return &found->second;
    }
    const auto found = printer.attributes.find(key);
    return found == printer.attributes.end() ? nullptr : &found->second;
}

// Value lists stay owned by the simulator (they are never given back), so they
// are kept here and replaced at the next query of the same key.
struct ServedList {
    std::vector<std::string> storage;
    std::vector<char*> values;
    std::vector<int32_t> flags;
};
std::map<std::string, ServedList>& ServedLists() {
    static std::map<std::string, ServedList> lists;
    return lists;
}

}  // namespace

CORVANE_ENTRY ATTR_openSession(CorvaneServerHandle* server, AttributeHandle* attribute, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("ATTR_openSession", nullptr, server, attribute, reserved)) return *scripted;
    return OpenSession(server, attribute, "");
}

CORVANE_ENTRY ATTR_closeSession(AttributeHandle* attribute, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("ATTR_closeSession", nullptr, attribute, reserved)) return *scripted;
    return CloseSession(attribute);
}

CORVANE_ENTRY ATTR_getAttributeValues(AttributeHandle* attribute, const char* scope, const char* key,
                                      char*** values, int32_t** flags, int32_t* count, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted =
            Enter("ATTR_getAttributeValues", key, attribute, scope, key, values, flags, count, reserved)) {
        return *scripted;
    }
    if (key == nullptr || values == nullptr || flags == nullptr || count == nullptr) {
        return code::kBadParam;
    }
    const Printer* printer = PrinterOf(attribute);
    if (printer == nullptr) return code::kInvalidHandle;
    const AttributeValues* found = FindAttribute(*printer, key);
    if (found == nullptr) return code::kKeyNotFound;

    ServedList& list = ServedLists()[key];
    list.storage.clear();
    list.values.clear();
    for (const auto& value : found->values) list.storage.push_back(value.value_or(""));
    for (std::size_t i = 0; i < found->values.size(); ++i) {
        list.values.push_back(found->values[i] ? list.storage[i].data() : nullptr);
    }
    list.flags = found->flags;
    *values = found->nullValueArray ? nullptr : list.values.data();
    *flags = found->nullFlagArray ? nullptr : list.flags.data();
    *count = found->reportedCount.value_or(static_cast<int32_t>(found->values.size()));
    return 0;
}

CORVANE_ENTRY LOCL_openSession(CorvaneServerHandle* server, int32_t deviceIndex, const char* locale,
                               const char* encoding, LocalHandle* local, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted =
            Enter("LOCL_openSession", locale, server, deviceIndex, locale, encoding, local, reserved)) {
        return *scripted;
    }
    const Server* connected = ServerOf(server);
    if (connected == nullptr) return code::kInvalidHandle;
    if (connected->printer.localizationResult != 0) return connected->printer.localizationResult;
    return OpenSession(server, local, locale ? locale : "");
}

CORVANE_ENTRY LOCL_closeSession(LocalHandle* local, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("LOCL_closeSession", nullptr, local, reserved)) return *scripted;
    return CloseSession(local);
}

// The display text of `key` in the session's locale; a text without
// translation is its own display text.
CORVANE_ENTRY LOCL_getString(LocalHandle* local, const char* key, char** text, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("LOCL_getString", key, local, key, text, reserved)) return *scripted;
    if (auto output = text ? TakeScriptedOutput("LOCL_getString", key) : std::nullopt) {
        *text = HandOutScripted(*output);
        return 0;
    }
    if (key == nullptr || text == nullptr) return code::kBadParam;
    Session* session = local ? SessionOf(local->SecureHandle) : nullptr;
    if (session == nullptr) return code::kInvalidHandle;
    const Printer& printer = GetState().model.servers[session->server].printer;
    std::string display = key;
    if (const auto texts = printer.displayTexts.find(session->locale); texts != printer.displayTexts.end()) {
        if (const auto found = texts->second.find(key); found != texts->second.end()) display = found->second;
    }
    *text = HandOutString(display);
    return 0;
}
