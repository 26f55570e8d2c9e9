// LOCL_* entry points (the L10N_* ones are the kit's, answering "function not
// available"). The MIBs read carry English texts only: an English locale
// ("en", "en_US", "en-GB", "en_US.UTF-8"; any letter case; none means "en")
// opens a session whose display text of a key is the key itself; any other
// locale answers -37.
#include <cctype>
#include <string_view>

#include "library_kit/entry_guard.h"
#include "src/library_state.h"

using namespace snmpbridge;

namespace {

bool IsEnglish(std::string_view locale) {
    if (locale.size() < 2 || std::tolower(static_cast<unsigned char>(locale[0])) != 'e' ||
        std::tolower(static_cast<unsigned char>(locale[1])) != 'n') {
        return false;
    }
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.';
}

}  // namespace

CORVANE_ENTRY LOCL_openSession(CorvaneServerHandle* server, int32_t deviceIndex, const char* locale,
                               const char* /*encoding*/, LocalHandle* local, void* /*reserved*/) {
    return kit::Guarded([&] {
        auto session = std::make_shared<Session>();
        session->kind = SessionKind::Localization;
        HandleTables& tables = GetState().handles;
        return tables.ReadConnection(server, [&](const Connection* connection) {
            if (connection == nullptr) return code::kInvalidHandle;
            if (local == nullptr) return code::kBadParam;
            if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= connection->devices.size()) {
                return code::kBadDeviceIndex;
            }
            if (!IsEnglish(locale != nullptr && *locale != '\0' ? locale : "en")) {
                return code::kLocalizationUnsupported;
            }
            session->serverUid = server->UID;
            session->device = connection->devices[static_cast<std::size_t>(deviceIndex)];
            tables.AddSession(*local, server, std::move(session));
            return code::kOk;
        });
    });
}

CORVANE_ENTRY LOCL_closeSession(LocalHandle* local, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (local == nullptr) return code::kBadParam;
        return RemoveSession(local->SecureHandle, SessionKind::Localization) ? code::kOk
                                                                             : code::kInvalidHandle;
    });
}

// The display text of `key`: the key itself, handed out (released through
// corvane_free).
CORVANE_ENTRY LOCL_getString(LocalHandle* local, const char* key, char** text, void* /*reserved*/) {
    return kit::Guarded([&] {
        if (key == nullptr || text == nullptr) return code::kBadParam;
        if (local == nullptr || SessionOf(local->SecureHandle, SessionKind::Localization) == nullptr) {
            return code::kInvalidHandle;
        }
        char* handed = kit::HandedOut().String(key);
        if (handed == nullptr) return code::kNoMemory;
        *text = handed;
        return code::kOk;
    });
}
