// The locale and encoding buffers a localization session is opened with.
#pragma once

namespace vezavodi {

constexpr int kLocaleBufferSize = 16;  // 15 characters and the terminator

struct SessionLocale {
    char locale[kLocaleBufferSize];
    char encoding[kLocaleBufferSize];
};

// Fills the buffers with the caller's texts, or "en" and "Cp1252" for null
// ones. Returns false, writing nothing, when either text is over 15
// characters: such a locale would otherwise be opened cut, as another one.
bool FillSessionLocale(const char* locale, const char* encoding, SessionLocale& out);

// True when both texts fit their buffers (null texts always fit).
bool SessionLocaleFits(const char* locale, const char* encoding);

// True when the session's texts come in UTF-8 ("UTF-8" or "UTF8", in any
// letter case).
bool InUtf8(const SessionLocale& locale);

}  // namespace vezavodi
