// ATTR_* entry points. ATTR_openSession makes one Get-Printer-Attributes for
// the connection's current device and keeps the reply for the session;
// ATTR_getAttributeValues answers from it through the mapping table
// (attribute_map.cpp). Value lists stay owned by the bridge: the session
// keeps them (kit::ServedLists); the DLL never releases them. The other ATTR_*
// entry points are the kit's, answering "function not available".
#include "attribute_map.h"
#include "devices.h"
#include "ipp_exchange.h"
#include "library_kit/entry_guard.h"

using namespace ippbridge;

namespace {
constexpr int32_t kServedFlag = 0x1;  // every value the bridge serves carries this flag
}  // namespace

CORVANE_ENTRY ATTR_openSession(CorvaneServerHandle* server, AttributeHandle* attribute, void* /*reserved*/) {
    return kit::Guarded([&] {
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
        GetState().handles.AddSession(*attribute, server, std::move(session));
        return code::kOk;
    });
}

CORVANE_ENTRY ATTR_closeSession(AttributeHandle* attribute, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (attribute == nullptr) return code::kBadParam;
        if (SessionOf(attribute->SecureHandle, SessionKind::Attribute) == nullptr)
            return code::kInvalidHandle;
        GetState().handles.RemoveSession(attribute->SecureHandle);
        return code::kOk;
    });
}

CORVANE_ENTRY ATTR_getAttributeValues(AttributeHandle* attribute, const char* /*scope*/, const char* key,
                                      char*** values, int32_t** flags, int32_t* count, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (key == nullptr || values == nullptr || flags == nullptr || count == nullptr)
            return code::kBadParam;
        Session* session = attribute ? SessionOf(attribute->SecureHandle, SessionKind::Attribute) : nullptr;
        if (session == nullptr) return code::kInvalidHandle;
        Connection& connection = GetState().handles.ConnectionAt(session->serverUid);
        std::vector<std::string> answer;
        if (const int32_t result = AnswerAttribute(*session, connection, key, answer); result != code::kOk) {
            return result;
        }
        kit::ServedList& list = session->served.Keep(key, kit::ServedList(std::move(answer), kServedFlag));
        *values = list.Values();
        *flags = list.Flags();
        *count = static_cast<int32_t>(list.Size());
        return code::kOk;
    });
}
