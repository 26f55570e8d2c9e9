// ATTR_* and LOCL_* entry points.
//
// Value lists stay owned by the simulator: each attribute session keeps what
// it served for a key until the same key is asked again in it, or until it
// closes (kit::ServedLists), under the session's own lock.
#include "base/text_encoding.h"
#include "library_state.h"

using namespace corvanesim;

namespace {

// Opens a session on the server behind `server` and fills the handle.
template <typename Handle>
int32_t OpenSession(CorvaneServerHandle* server, Handle* handle, const std::string& locale = "",
                    const std::string& encoding = "") {
    if (handle == nullptr) return code::kBadParam;
    auto session = std::make_shared<Session>();
    session->locale = locale;
    session->encoding = encoding;
    auto& handles = GetState().handles;
    return handles.ReadConnection(server, [&](const Connection* connection) {
        if (connection == nullptr) return code::kInvalidHandle;
        session->server = connection->server;
        handles.AddSession(*handle, server, std::move(session));
        return code::kOk;
    });
}

// English is the printer's own: its keys or its English texts. Another
// locale is offered only when the model has texts in it, as the bridges
// offer only the locales the printer has strings for.
bool OffersLocale(const Printer& printer, std::string_view locale) {
    const bool english =
        locale.empty() || (locale.rfind("en", 0) == 0 &&
                           (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.'));
    return english || printer.displayTexts.count(std::string(locale)) != 0;
}

template <typename Handle>
int32_t CloseSession(Handle* handle) {
    if (handle == nullptr) return code::kBadParam;
    return GetState().handles.RemoveSession(handle->SecureHandle) ? code::kOk : code::kInvalidHandle;
}

const Printer& PrinterOf(const Session& session) {
    return GetState().model.servers[session.server].printer;
}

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
    return Answer([&] {
        if (auto scripted = Enter("ATTR_openSession", nullptr, server, attribute, reserved)) return *scripted;
        return OpenSession(server, attribute);
    });
}

CORVANE_ENTRY ATTR_closeSession(AttributeHandle* attribute, void* reserved) {
    return Answer([&] {
        if (auto scripted = Enter("ATTR_closeSession", nullptr, attribute, reserved)) return *scripted;
        return CloseSession(attribute);
    });
}

CORVANE_ENTRY ATTR_getAttributeValues(AttributeHandle* attribute, const char* scope, const char* key,
                                      char*** values, int32_t** flags, int32_t* count, void* reserved) {
    return Answer([&] {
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
        kit::ServedList& list = session->served.Keep(key, kit::ServedList(found->values, found->flags));
        *values = found->nullValueArray ? nullptr : list.Values();
        *flags = found->nullFlagArray ? nullptr : list.Flags();
        *count = found->reportedCount.value_or(static_cast<int32_t>(found->values.size()));
        return code::kOk;
    });
}

CORVANE_ENTRY LOCL_openSession(CorvaneServerHandle* server, int32_t deviceIndex, const char* locale,
                               const char* encoding, LocalHandle* local, void* reserved) {
    return Answer([&] {
        if (auto scripted =
                Enter("LOCL_openSession", locale, server, deviceIndex, locale, encoding, local, reserved)) {
            return *scripted;
        }
        const Server* connected = ServerOf(server);
        if (connected == nullptr) return code::kInvalidHandle;
        if (connected->printer.localizationResult != 0) return connected->printer.localizationResult;
        if (!OffersLocale(connected->printer, locale ? locale : "")) return code::kLocalizationUnsupported;
        return OpenSession(server, local, locale ? locale : "", encoding ? encoding : "");
    });
}

CORVANE_ENTRY LOCL_closeSession(LocalHandle* local, void* reserved) {
    return Answer([&] {
        if (auto scripted = Enter("LOCL_closeSession", nullptr, local, reserved)) return *scripted;
        return CloseSession(local);
    });
}

// The display text of `key` in the session's locale and encoding (the model's
// texts are UTF-8); a text without translation is its own display text.
CORVANE_ENTRY LOCL_getString(LocalHandle* local, const char* key, char** text, void* reserved) {
    return Answer([&] {
        if (auto scripted = Enter("LOCL_getString", key, local, key, text, reserved)) return *scripted;
        if (auto output = text ? TakeScriptedOutput("LOCL_getString", key) : std::nullopt) {
            *text = HandOutScripted(*output);
            return code::kOk;
        }
        if (key == nullptr || text == nullptr) return code::kBadParam;
        const auto session = local ? SessionOf(local->SecureHandle) : nullptr;
        if (session == nullptr) return code::kInvalidHandle;
        const Printer& printer = PrinterOf(*session);
        std::string display = key;
        if (const auto texts = printer.displayTexts.find(session->locale);
            texts != printer.displayTexts.end()) {
            if (const auto found = texts->second.find(key); found != texts->second.end())
                display = found->second;
        }
        char* handed = kit::HandedOut().String(corvane::base::InEncoding(display, session->encoding));
        if (handed == nullptr) return code::kNoMemory;
        *text = handed;
        return code::kOk;
    });
}
