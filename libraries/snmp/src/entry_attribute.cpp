// ATTR_* entry points. ATTR_openSession walks the Printer MIB and Finisher MIB
// tables of the connection's current device (one walk per table, all in
// flight together, without the tables' lock) and keeps them for the session; ATTR_getAttributeValues
// answers from them through the mapping table (attribute_map.cpp). Value
// lists stay owned by the library: the session keeps them (kit::ServedLists);
// the DLL never releases them. The other ATTR_* entry points are the kit's,
// answering "function not available".
#include "library_kit/entry_guard.h"
#include "src/agent_reads.h"
#include "src/attribute_map.h"

using namespace snmpbridge;

CORVANE_ENTRY ATTR_openSession(CorvaneServerHandle* server, AttributeHandle* attribute, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (attribute == nullptr) return code::kBadParam;
        const auto target = AgentOf(server);
        if (!target) return code::kInvalidHandle;
        if (!target->device) return code::kItemNotFound;
        auto made = std::make_shared<Session>();
        Session& session = *made;
        session.kind = SessionKind::Attribute;
        session.serverUid = target->uid;
        session.device = *target->device;
        auto requester = RequesterFor(target->channel, target->limits);
        PrinterTables tables;
        const int32_t result = ReadPrinterTables(requester, session.device.hrDeviceIndex, tables,
                                                 ExportDeadline(target->limits));
        session.requests = requester.Sent();
        if (result != code::kOk) return result;
        session.printer = ReadingsOf(std::move(tables));

        HandleTables& handles = GetState().handles;
        return handles.ReadConnection(server, [&](const Connection* connection) {
            if (connection == nullptr || server->UID != target->uid) return code::kInvalidHandle;
            handles.AddSession(*attribute, server, std::move(made));
            return code::kOk;
        });
    });
}

CORVANE_ENTRY ATTR_closeSession(AttributeHandle* attribute, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (attribute == nullptr) return code::kBadParam;
        return RemoveSession(attribute->SecureHandle, SessionKind::Attribute) ? code::kOk
                                                                              : code::kInvalidHandle;
    });
}

CORVANE_ENTRY ATTR_getAttributeValues(AttributeHandle* attribute, const char* /*scope*/, const char* key,
                                      char*** values, int32_t** flags, int32_t* count, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (key == nullptr || values == nullptr || flags == nullptr || count == nullptr)
            return code::kBadParam;
        // Answered without a lock: the session is its caller's alone.
        const auto session = attribute ? SessionOf(attribute->SecureHandle, SessionKind::Attribute) : nullptr;
        if (session == nullptr) return code::kInvalidHandle;
        std::vector<std::string>& answer = session->answer;
        if (const int32_t result = AnswerAttribute(session->printer, key, answer); result != code::kOk) {
            return result;
        }
        session->served.Serve(key, answer, kit::kFirstChoice, values, flags, count);
        return code::kOk;
    });
}
