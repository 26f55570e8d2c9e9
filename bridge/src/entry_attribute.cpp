// ATTR_* entry points. ATTR_openSession makes one Get-Printer-Attributes for
// the connection's current device and keeps the reply for the session;
// ATTR_getAttributeValues answers from it through the mapping table
// (attribute_map.cpp). Value lists stay owned by the bridge, as the
// simulator's do: kept until the same key is asked again in the session or
// the session closes; the DLL never releases them.
#include "attribute_map.h"
#include "devices.h"
#include "guard.h"
#include "ipp_exchange.h"

using namespace ippbridge;

CORVANE_ENTRY ATTR_openSession(CorvaneServerHandle* server, AttributeHandle* attribute, void* /*reserved*/) {
    return Guarded([&] {
        if (attribute == nullptr) return code::kBadParam;
        Connection* connection = ConnectionOf(server);
        if (connection == nullptr) return code::kInvalidHandle;
        const Device* device = CurrentDevice(*connection);
        if (device == nullptr) return code::kItemNotFound;
        Session session;
        session.kind = SessionKind::Attribute;
        session.serverUid = server->UID;
        session.device = *device;
        session.requests = 1;
        if (const int32_t result =
                GetPrinterAttributes(*connection, session.device, SessionAttributes(), session.printer);
            result != code::kOk) {
            return result;
        }
        State& state = GetState();
        const int32_t id = state.nextId++;
        state.sessions[id] = std::move(session);
        attribute->SecureHandle = id;
        attribute->Server = server;
        return code::kOk;
    });
}

CORVANE_ENTRY ATTR_closeSession(AttributeHandle* attribute, void* /*reserved*/) {
    return Guarded([&] {
        if (attribute == nullptr) return code::kBadParam;
        if (SessionOf(attribute->SecureHandle, SessionKind::Attribute) == nullptr)
            return code::kInvalidHandle;
        GetState().sessions.erase(attribute->SecureHandle);
        return code::kOk;
    });
}

CORVANE_ENTRY ATTR_getAttributeValues(AttributeHandle* attribute, const char* /*scope*/, const char* key,
                                      char*** values, int32_t** flags, int32_t* count, void* /*reserved*/) {
    return Guarded([&] {
        if (key == nullptr || values == nullptr || flags == nullptr || count == nullptr)
            return code::kBadParam;
        Session* session = attribute ? SessionOf(attribute->SecureHandle, SessionKind::Attribute) : nullptr;
        if (session == nullptr) return code::kInvalidHandle;
        Connection* connection = &GetState().connections.at(session->serverUid);
        std::vector<std::string> answer;
        if (const int32_t result = AnswerAttribute(*session, *connection, key, answer); result != code::kOk) {
            return result;
        }
        ServedList& list = session->served[key];
        list.storage = std::move(answer);
        list.values.clear();
        for (auto& value : list.storage) list.values.push_back(value.data());
        list.flags.assign(list.storage.size(), 0x1);
        *values = list.values.empty() ? nullptr : list.values.data();
        *flags = list.flags.empty() ? nullptr : list.flags.data();
        *count = static_cast<int32_t>(list.storage.size());
        return code::kOk;
    });
}

// The DLL binds these but never calls them; like the simulator, they answer
// "function not available".
CORVANE_ENTRY ATTR_getScopes(AttributeHandle*, char***, int32_t*, void*) {
    return code::kFunctionNotAvailable;
}
CORVANE_ENTRY ATTR_getGroups(AttributeHandle*, const char*, char***, int32_t*, void*) {
    return code::kFunctionNotAvailable;
}
CORVANE_ENTRY ATTR_getAttributeKeys(AttributeHandle*, const char*, const char*, char***, int32_t*, void*) {
    return code::kFunctionNotAvailable;
}
CORVANE_ENTRY ATTR_checkConstraints(AttributeHandle*, const char*, const char*, void*) {
    return code::kFunctionNotAvailable;
}
CORVANE_ENTRY ATTR_setDefault(AttributeHandle*, const char*, const char*, void*) {
    return code::kFunctionNotAvailable;
}
CORVANE_ENTRY ATTR_getEvents(AttributeHandle*, char***, int32_t*, void*) {
    return code::kFunctionNotAvailable;
}
CORVANE_ENTRY ATTR_query_api_version(int32_t*, int32_t*) {
    return code::kFunctionNotAvailable;
}
