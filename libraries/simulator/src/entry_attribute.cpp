// ATTR_* entry points.
//
// Value lists stay owned by the simulator: each attribute session keeps what
// it served for a key until the same key is asked again in it, or until it
// closes (kit::ServedLists), under the session's own lock.
#include "src/library_state.h"
#include "src/sessions.h"

using namespace corvanesim;

namespace {

// What the printer serves for `key`: an override first, then the model.
const AttributeValues* FindAttribute(const Printer& printer, const std::string& key) {
    const State& state = GetState();
    if (const auto found = state.attributeOverrides.find(key); found != state.attributeOverrides.end()) {
        return &found->second;
    }
    const auto found = printer.attributes.find(key);
    return found == printer.attributes.end() ? nullptr : &found->second;
}

}  // namespace

CORVANE_ENTRY ATTR_openSession(CorvaneServerHandle* server, AttributeHandle* attribute, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("ATTR_openSession", nullptr, server, attribute, reserved)) return *scripted;
        return OpenSession(server, attribute);
    });
}

CORVANE_ENTRY ATTR_closeSession(AttributeHandle* attribute, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("ATTR_closeSession", nullptr, attribute, reserved)) return *scripted;
        return CloseSession(attribute);
    });
}

CORVANE_ENTRY ATTR_getAttributeValues(AttributeHandle* attribute, const char* scope, const char* key,
                                      char*** values, int32_t** flags, int32_t* count, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("ATTR_getAttributeValues", key, attribute, scope, key, values, flags, count,
                                  reserved)) {
            return *scripted;
        }
        if (key == nullptr || values == nullptr || flags == nullptr || count == nullptr) {
            return code::kBadParam;
        }
        const auto session = attribute ? SessionOf(attribute->SecureHandle) : nullptr;
        if (session == nullptr) return code::kInvalidHandle;
        const AttributeValues* found = FindAttribute(PrinterOf(*session), key);
        if (found == nullptr) return code::kKeyNotFound;

        const std::lock_guard<std::mutex> serving(session->servedLock);
        session->served.Serve(key, found->values, found->flags, values, flags, count);
        // A model may serve what a faulty library hands out.
        if (found->nullValueArray) *values = nullptr;
        if (found->nullFlagArray) *flags = nullptr;
        if (found->reportedCount) *count = *found->reportedCount;
        return code::kOk;
    });
}
