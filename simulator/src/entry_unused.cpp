// Entry points the library binds but never calls: recorded, then answered
// with "function not available".
#include "state.h"

using namespace corvanesim;

// Expands to a whole function body, braces included, so it stands directly after a signature. The
// name is only turned into text, for example "L10N_getString", and the compiler does not check it
// against the function: a wrong name would be recorded and scripted under that wrong name. At
// least one argument must follow the name, because the Enter call already has a comma before them.
// The body takes the state lock itself, since it does not go through kit::Guarded, and holds it
// until it returns.
#define CORVANE_SIM_UNUSED(name, ...)                                             \
    {                                                                             \
        std::lock_guard guard(StateMutex());                                      \
        if (auto scripted = Enter(#name, nullptr, __VA_ARGS__)) return *scripted; \
        return code::kFunctionNotAvailable;                                       \
    }

// Each CORVANE_ENTRY at the end of a macro line belongs to the signature that follows it, so a new
// entry goes in as signature, macro, then CORVANE_ENTRY for its successor. ATTR_query_api_version
// has none after it: the conditional block below brings its own, so leaving that block out leaves
// no stray specifier behind.
CORVANE_ENTRY L10N_getString(LocalHandle* local, const char* key, char** text, void* reserved)
    CORVANE_SIM_UNUSED(L10N_getString, local, key, text, reserved) CORVANE_ENTRY
    L10N_encodeString(LocalHandle* local, const char* text, char** encoded, void* reserved)
        CORVANE_SIM_UNUSED(L10N_encodeString, local, text, encoded, reserved) CORVANE_ENTRY
    L10N_decodeString(LocalHandle* local, const char* text, char** decoded, void* reserved)
        CORVANE_SIM_UNUSED(L10N_decodeString, local, text, decoded, reserved) CORVANE_ENTRY
    L10N_openSession(CorvaneServerHandle* server, const char* locale, LocalHandle* local, void* reserved)
        CORVANE_SIM_UNUSED(L10N_openSession, server, locale, local, reserved) CORVANE_ENTRY
    L10N_closeSession(LocalHandle* local, void* reserved)
        CORVANE_SIM_UNUSED(L10N_closeSession, local, reserved) CORVANE_ENTRY
    L10N_loadDictionary(LocalHandle* local, const char* name, void* reserved)
        CORVANE_SIM_UNUSED(L10N_loadDictionary, local, name, reserved) CORVANE_ENTRY
    ATTR_getScopes(AttributeHandle* attribute, char*** scopes, int32_t* count, void* reserved)
        CORVANE_SIM_UNUSED(ATTR_getScopes, attribute, scopes, count, reserved) CORVANE_ENTRY
    ATTR_getGroups(AttributeHandle* attribute, const char* scope, char*** groups, int32_t* count,
                   void* reserved)
        CORVANE_SIM_UNUSED(ATTR_getGroups, attribute, scope, groups, count, reserved) CORVANE_ENTRY
    ATTR_getAttributeKeys(AttributeHandle* attribute, const char* scope, const char* group, char*** keys,
                          int32_t* count, void* reserved)
        CORVANE_SIM_UNUSED(ATTR_getAttributeKeys, attribute, scope, group, keys, count,
                           reserved) CORVANE_ENTRY
    ATTR_checkConstraints(AttributeHandle* attribute, const char* key, const char* value, void* reserved)
        CORVANE_SIM_UNUSED(ATTR_checkConstraints, attribute, key, value, reserved) CORVANE_ENTRY
    ATTR_setDefault(AttributeHandle* attribute, const char* key, const char* value, void* reserved)
        CORVANE_SIM_UNUSED(ATTR_setDefault, attribute, key, value, reserved) CORVANE_ENTRY
    ATTR_query_api_version(int32_t* major, int32_t* minor)
        CORVANE_SIM_UNUSED(ATTR_query_api_version, major, minor)

// Left out of the variant built to test binding against an incomplete library.
#ifndef CORVANE_SIM_WITHOUT_ATTR_GETEVENTS
            CORVANE_ENTRY
    ATTR_getEvents(AttributeHandle* attribute, char*** events, int32_t* count, void* reserved)
        CORVANE_SIM_UNUSED(ATTR_getEvents, attribute, events, count, reserved)
#endif
