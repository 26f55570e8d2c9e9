// ATTR_* entry points. ATTR_openSession makes one Get-Printer-Attributes for
// the connection's current device (none right after the connect, which asked
// the same: TakeConnectReply) and keeps the reply for the session;
// ATTR_getAttributeValues answers from it through the mapping table
// (attribute_map.cpp). Value lists stay owned by the bridge: the session
// keeps them (kit::ServedLists); the DLL never releases them. The other ATTR_*
// entry points are the kit's, answering "function not available".
#include "library_kit/entry_guard.h"
#include "src/attribute_map.h"
#include "src/devices.h"
#include "src/ipp_exchange.h"

using namespace ippbridge;

CORVANE_ENTRY ATTR_openSession(CorvaneServerHandle* server, AttributeHandle* attribute, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        if (attribute == nullptr) return code::kBadParam;
        const std::shared_ptr<Connection> connection = ConnectionOf(server);
        if (connection == nullptr) return code::kInvalidHandle;
        auto session = std::make_shared<Session>();
        session->kind = SessionKind::Attribute;
        session->serverUid = server->UID;
        session->requests = 1;
        {
            const LineLock line(*connection);
            if (!line.Held()) return code::kTimeout;
            const Device* device = CurrentDevice(*connection);
            if (device == nullptr) return code::kItemNotFound;
            session->device = *device;
            if (!TakeConnectReply(*connection, session->device, session->printer)) {
                if (const int32_t result = GetPrinterAttributes(*connection, session->device,
                                                                SessionAttributes(), session->printer);
                    result != code::kOk) {
                    return result;
                }
            }
        }
        return KeepSession(*attribute, server, *connection, std::move(session));
    });
}

CORVANE_ENTRY ATTR_closeSession(AttributeHandle* attribute, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        if (attribute == nullptr) return code::kBadParam;
        return RemoveSession(attribute->SecureHandle, SessionKind::Attribute) ? code::kOk
                                                                              : code::kInvalidHandle;
    });
}

// The session is its caller's alone (one thread per handle), so it is read
// and its lists kept without a lock; only MAIL_enable's exchange
// takes the connection's line.
CORVANE_ENTRY ATTR_getAttributeValues(AttributeHandle* attribute, const char* /*scope*/, const char* key,
                                      char*** values, int32_t** flags, int32_t* count, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        if (key == nullptr || values == nullptr || flags == nullptr || count == nullptr)
            return code::kBadParam;
        const SessionInUse used =
            attribute ? SessionOf(attribute->SecureHandle, SessionKind::Attribute) : SessionInUse{};
        if (!used) return code::kInvalidHandle;
        Session& session = *used.session;
        std::vector<std::string> answer;
        if (const int32_t result = AnswerAttribute(session, *used.connection, key, answer);
            result != code::kOk) {
            return result;
        }
        session.served.Serve(key, answer, kit::kFirstChoice, values, flags, count);
        return code::kOk;
    });
}
