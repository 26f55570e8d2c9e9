#include "core/session_locale.h"

#include <cstring>

#include "base/ascii_case.h"
#include "core/text.h"

namespace vezavodi {
namespace {

bool Fits(const char* text) {
    // The scan stops at 16 bytes: 15 characters pass, 16 leave no room for the terminator.
    return text == nullptr || strnlen(text, kLocaleBufferSize) < kLocaleBufferSize;
}

}  // namespace

bool SessionLocaleFits(const char* locale, const char* encoding) {
    return Fits(locale) && Fits(encoding);
}

bool FillSessionLocale(const char* locale, const char* encoding, SessionLocale& out) {
    if (!SessionLocaleFits(locale, encoding)) return false;
    CopyBounded(out.encoding, encoding ? encoding : "Cp1252");
    CopyBounded(out.locale, locale ? locale : "en");
    return true;
}

bool InUtf8(const SessionLocale& locale) {
    using corvane::base::EqualsIgnoringCase;
    return EqualsIgnoringCase(locale.encoding, "UTF-8") || EqualsIgnoringCase(locale.encoding, "UTF8");
}

}  // namespace vezavodi
