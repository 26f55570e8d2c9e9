#include "library_kit/kit_entry_points.h"

#include "library_kit/entry_guard.h"
#include "library_kit/handed_out_memory.h"

namespace kit = corvane::kit;

namespace {

[[nodiscard]] int32_t NotServed(const char* entryPoint, std::initializer_list<kit::CallArgument> arguments) {
    return kit::BeforeKitAnswers(entryPoint, arguments).value_or(corvane::kFunctionNotAvailable);
}

[[nodiscard]] int32_t NotServedLibraryCall(const char* entryPoint,
                                           std::initializer_list<kit::CallArgument> arguments) {
    return kit::Guarded([&] { return NotServed(entryPoint, arguments); });
}

[[nodiscard]] int32_t NotServedColorCall(const char* entryPoint,
                                         std::initializer_list<kit::CallArgument> arguments) {
    return kit::GuardedColor([&] { return NotServed(entryPoint, arguments); });
}

}  // namespace

CORVANE_ENTRY corvane_free(void* memory) {
    return kit::Guarded([&] {
        // Seen like every call, but nothing answers in the kit's place here:
        // the memory is taken back whatever the hook returns.
        static_cast<void>(kit::BeforeKitAnswers("corvane_free", {memory}));
        return kit::HandedOut().Release(memory);
    });
}

CORVANE_ENTRY L10N_getString(LocalHandle* local, const char* key, char** text, void* reserved) {
    return NotServedLibraryCall("L10N_getString", {local, key, text, reserved});
}

CORVANE_ENTRY L10N_encodeString(LocalHandle* local, const char* text, char** encoded, void* reserved) {
    return NotServedLibraryCall("L10N_encodeString", {local, text, encoded, reserved});
}

CORVANE_ENTRY L10N_decodeString(LocalHandle* local, const char* text, char** decoded, void* reserved) {
    return NotServedLibraryCall("L10N_decodeString", {local, text, decoded, reserved});
}

CORVANE_ENTRY L10N_openSession(CorvaneServerHandle* server, const char* locale, LocalHandle* local,
                               void* reserved) {
    return NotServedLibraryCall("L10N_openSession", {server, locale, local, reserved});
}

CORVANE_ENTRY L10N_closeSession(LocalHandle* local, void* reserved) {
    return NotServedLibraryCall("L10N_closeSession", {local, reserved});
}

CORVANE_ENTRY L10N_loadDictionary(LocalHandle* local, const char* name, void* reserved) {
    return NotServedLibraryCall("L10N_loadDictionary", {local, name, reserved});
}

CORVANE_ENTRY ATTR_getScopes(AttributeHandle* attribute, char*** scopes, int32_t* count, void* reserved) {
    return NotServedLibraryCall("ATTR_getScopes", {attribute, scopes, count, reserved});
}

CORVANE_ENTRY ATTR_getGroups(AttributeHandle* attribute, const char* scope, char*** groups, int32_t* count,
                             void* reserved) {
    return NotServedLibraryCall("ATTR_getGroups", {attribute, scope, groups, count, reserved});
}

CORVANE_ENTRY ATTR_getAttributeKeys(AttributeHandle* attribute, const char* scope, const char* group,
                                    char*** keys, int32_t* count, void* reserved) {
    return NotServedLibraryCall("ATTR_getAttributeKeys", {attribute, scope, group, keys, count, reserved});
}

CORVANE_ENTRY ATTR_checkConstraints(AttributeHandle* attribute, const char* key, const char* value,
                                    void* reserved) {
    return NotServedLibraryCall("ATTR_checkConstraints", {attribute, key, value, reserved});
}

CORVANE_ENTRY ATTR_setDefault(AttributeHandle* attribute, const char* key, const char* value,
                              void* reserved) {
    return NotServedLibraryCall("ATTR_setDefault", {attribute, key, value, reserved});
}

CORVANE_ENTRY ATTR_getEvents(AttributeHandle* attribute, char*** events, int32_t* count, void* reserved) {
    return NotServedLibraryCall("ATTR_getEvents", {attribute, events, count, reserved});
}

CORVANE_ENTRY ATTR_query_api_version(int32_t* major, int32_t* minor) {
    return NotServedLibraryCall("ATTR_query_api_version", {major, minor});
}

CORVANE_ENTRY CLDF_getDefaultValue(ColorHandle* color, char** value, void* reserved) {
    return NotServedColorCall("CLDF_getDefaultValue", {color, value, reserved});
}

CORVANE_ENTRY CLDF_setDefaultValue(ColorHandle* color, const char* value, void* reserved) {
    return NotServedColorCall("CLDF_setDefaultValue", {color, value, reserved});
}
