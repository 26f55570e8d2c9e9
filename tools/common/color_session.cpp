#include "common/printer_session.h"
#include "common/query_failure.h"

namespace vezavodi::tools {
namespace {

// A locale as a message quotes it: printable ASCII, cut when long.
std::string ShownLocale(const std::string& locale) {
    std::string shown;
    for (const char c : locale.substr(0, 32)) shown += c > ' ' && c < 0x7F ? c : '?';
    return locale.size() > 32 ? shown + "..." : shown;
}

}  // namespace

ColorSession::ColorSession(Connection& connection) : connection_(connection) {
    const auto& options = connection_.options();
    const auto open = [&](const char* locale) {
        return Color_OpenSession(connection_.handle(), nullptr, nullptr, nullptr, 0, locale,
                                 OrNull(options.encoding));
    };
    int32_t result = open(OrNull(options.locale));
    if (result == QUERY_RESULT_CORVANE_RESULT_LOCL_UNSUPPORTED && options.locale &&
        !options.locale->empty()) {
        // The printer's own texts, if it has localization at all.
        result = open(nullptr);
        if (result == QUERY_RESULT_OK)
            localeNote_ = "the printer offers no display texts in locale " + ShownLocale(*options.locale) +
                          "; showing its own";
    }
    Check(result, "opening the color-defaults session");
}

ColorSession::~ColorSession() {
    Color_CloseSession(connection_.handle());
}

}  // namespace vezavodi::tools
