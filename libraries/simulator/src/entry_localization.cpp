// LOCL_* entry points: display texts in the session's locale and encoding.
#include "base/text_encoding.h"
#include "src/library_state.h"
#include "src/sessions.h"

using namespace corvanesim;

namespace {

// English is the printer's own: its keys or its English texts. Another
// locale is offered only when the model has texts in it, as the bridges
// offer only the locales the printer has strings for.
bool OffersLocale(const Printer& printer, std::string_view locale) {
    const bool english =
        locale.empty() || (locale.rfind("en", 0) == 0 &&
                           (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.'));
    return english || printer.displayTexts.count(std::string(locale)) != 0;
}

}  // namespace

CORVANE_ENTRY LOCL_openSession(CorvaneServerHandle* server, int32_t deviceIndex, const char* locale,
                               const char* encoding, LocalHandle* local, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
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
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("LOCL_closeSession", nullptr, local, reserved)) return *scripted;
        return CloseSession(local);
    });
}

// The display text of `key` in the session's locale and encoding (the model's
// texts are UTF-8); a text without translation is its own display text.
CORVANE_ENTRY LOCL_getString(LocalHandle* local, const char* key, char** text, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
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
