// LOCL_* entry points (the L10N_* ones are the kit's, answering "function not
// available").
//
// Display texts come from the printer's strings file (printer-strings-uri for
// the session's language, fetched with IppTransport::Fetch), then the
// built-in English names (English locales only), then the text itself.
// LOCL_openSession for a locale that is not English asks the printer at once
// and answers -37 when it has no strings file for it (or the file cannot be
// fetched or holds no entry); for English the file is looked for at the first
// LOCL_getString (reusing the strings URI cached by an attribute session of
// the same device when there is one), and its absence is no failure.
#include "base/text_encoding.h"
#include "library_kit/entry_guard.h"
#include "src/devices.h"
#include "src/ipp_exchange.h"
#include "src/printer_view.h"
#include "src/strings_file.h"

using namespace ippbridge;

namespace {

// The strings URI of `device` for `language`; empty when there is none.
// Returns the request's failure code, or 0.
[[nodiscard]] int32_t AskStringsUri(Connection& connection, const Device& device, const std::string& language,
                                    std::string& uri) {
    uri.clear();
    // An attribute session of the same device already holds the English one
    // (its request was made in "en").
    if (IsEnglishLocale(language)) {
        // A session's reply stays as it was opened: reading it needs only the tables.
        const bool cached = GetState().handles.AnySession([&](const std::shared_ptr<Session>& session) {
            if (session->kind != SessionKind::Attribute || session->device.uri != device.uri) return false;
            const ipp::Attribute* found = PrinterAttribute(session->printer, "printer-strings-uri");
            if (found == nullptr) return false;
            uri = std::string(found->FirstText());
            return true;
        });
        if (cached) return code::kOk;
    }
    ipp::Message reply;
    const int32_t result = GetPrinterAttributes(
        connection, device, {"printer-strings-uri", "printer-strings-languages-supported"}, reply, language);
    if (result != code::kOk) return result;
    const ipp::Attribute* strings = PrinterAttribute(reply, "printer-strings-uri");
    if (strings == nullptr) return code::kOk;
    // A printer that lists its languages must list this one (or its primary tag).
    if (const ipp::Attribute* languages = PrinterAttribute(reply, "printer-strings-languages-supported")) {
        const std::string primary = language.substr(0, language.find('-'));
        if (!HasKeyword(languages, language) && !HasKeyword(languages, primary)) {
            bool listed = false;
            for (const auto& value : languages->values)
                listed = listed || NaturalLanguageOf(value.text) == language;
            if (!listed) return code::kOk;
        }
    }
    uri = std::string(strings->FirstText());
    return code::kOk;
}

// Fetches and parses the strings file; false when there is none to be had.
bool LoadStrings(Connection& connection, Session& session, int32_t& failure) {
    failure = code::kOk;
    std::string uri;
    failure = AskStringsUri(connection, session.device, NaturalLanguageOf(session.locale), uri);
    if (failure != code::kOk || uri.empty()) return false;
    // Only the printer's own host: a reply names the URI, and must not send
    // the client to a server of its choosing. A login asked for at another
    // port of it is not answered (no credentials leave the origin): no file.
    if (!IsPrintersOwnStringsUri(uri, connection.address.host)) return false;
    std::string body;
    if (Fetch(connection, uri, body) != code::kOk) return false;
    session.strings = ParseStrings(body);
    return !session.strings.empty();
}

}  // namespace

CORVANE_ENTRY LOCL_openSession(CorvaneServerHandle* server, int32_t deviceIndex, const char* locale,
                               const char* encoding, LocalHandle* local, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        const std::shared_ptr<Connection> connection = ConnectionOf(server);
        if (connection == nullptr) return code::kInvalidHandle;
        if (local == nullptr) return code::kBadParam;
        const LineLock line(*connection);
        if (!line.Held()) return code::kTimeout;
        if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= connection->devices.size()) {
            return code::kBadDeviceIndex;
        }
        auto session = std::make_shared<Session>();
        session->kind = SessionKind::Localization;
        session->serverUid = server->UID;
        session->device = connection->devices[static_cast<std::size_t>(deviceIndex)];
        session->locale = locale != nullptr && *locale != '\0' ? locale : "en";
        session->encoding = encoding != nullptr ? encoding : "";
        session->builtInEnglish = IsEnglishLocale(session->locale);
        if (!session->builtInEnglish) {
            int32_t failure = code::kOk;
            if (!LoadStrings(*connection, *session, failure)) {
                return failure != code::kOk ? failure : code::kLocalizationUnsupported;
            }
            session->stringsLoaded = true;
        }
        return KeepSession(*local, server, *connection, std::move(session));
    });
}

CORVANE_ENTRY LOCL_closeSession(LocalHandle* local, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        if (local == nullptr) return code::kBadParam;
        return RemoveSession(local->SecureHandle, SessionKind::Localization) ? code::kOk
                                                                             : code::kInvalidHandle;
    });
}

// The display text of `key`, handed out (released through corvane_free); a
// text without translation is its own display text.
CORVANE_ENTRY LOCL_getString(LocalHandle* local, const char* key, char** text, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        if (key == nullptr || text == nullptr) return code::kBadParam;
        const SessionInUse used =
            local ? SessionOf(local->SecureHandle, SessionKind::Localization) : SessionInUse{};
        if (!used) return code::kInvalidHandle;
        Session& session = *used.session;
        if (!session.stringsLoaded) {
            session.stringsLoaded = true;  // looked for once; its absence is no failure in English
            int32_t ignored = code::kOk;
            LoadStrings(*used.connection, session, ignored);
        }
        std::optional<std::string> display = LookUpText(session.strings, key);
        if (!display && session.builtInEnglish) display = BuiltInEnglish(key);
        const std::string shown = corvane::base::InEncoding(display.value_or(key), session.encoding);
        char* handed = kit::HandedOut().String(shown);
        if (handed == nullptr) return code::kNoMemory;
        *text = handed;
        return code::kOk;
    });
}
