// UTF-8 and UTF-16 both ways: what the wide functions of Windows are given
// and what they give back.
#include "base/utf16.h"

#include <gtest/gtest.h>

#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace corvane::base {
namespace {

TEST(Utf16, WellFormedTextConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"Tray 1", u"Tray 1"},
        {"Vollfl\xC3\xA4"
         "che",
         u"Vollfl\u00E4che"},
        {"\xE2\x82\xAC\xE6\x97\xA5", u"\u20AC\u65E5"},         // three-byte sequences
        {"\xF0\x9F\x98\x80", u"\U0001F600"},                   // a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},                   // the last code point
        {"\xEF\xBF\xBF\xEE\x80\x80", u"\uFFFF\uE000"},         // around the surrogates
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // a NUL is a character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
    }
}

// Each byte that starts no well-formed sequence is one U+FFFD, and the
// conversion goes on after it; nothing is read past the end.
TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xC3", u"\uFFFD"},            // cut at the end
        {"\xE2\x82", u"\uFFFD\uFFFD"},  // cut three-byte sequence
        {"\xE2\x82"
         "A",
         u"\uFFFD\uFFFDA"},  // cut before a letter
        {"\x80"
         "a",
         u"\uFFFDa"},                                       // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFF\xFE", u"\uFFFD\uFFFD"},                      // bytes UTF-8 never uses
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.expected) << testing::PrintToString(c.utf8);
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    struct Case {
        std::u16string utf16;
        std::string expected;
    };
    const Case cases[] = {
        {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"},  // high surrogate at the end
        {std::u16string{u'\xD83D', u'A'},
         "\xEF\xBF\xBD"
         "A"},                                                               // high surrogate before a letter
        {std::u16string(1, u'\xDE00'), "\xEF\xBF\xBD"},                      // low surrogate alone
        {std::u16string{u'\xDE00', u'\xD83D'}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // the pair reversed
        {std::u16string{u'\xD83D', u'\xD83D', u'\xDE00'},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // a pair after a lone half
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8FromUtf16(c.utf16), c.expected);
}

#if defined(_WIN32)
// The system's own conversion agrees on well-formed text, and a null wide
// text the system hands back (a credential without a user) is empty.
TEST(Utf16, WideStringsMatchTheSystem) {
    const std::string utf8 =
        "Vollfl\xC3\xA4"
        "che \xE2\x82\xAC \xF0\x9F\x98\x80";
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring expected(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), expected.data(), size);
    EXPECT_EQ(WideFromUtf8(utf8), expected);
    EXPECT_EQ(Utf8FromWide(expected.c_str()), utf8);
    EXPECT_EQ(Utf8FromWide(nullptr), "");
}
#endif

}  // namespace
}  // namespace corvane::base
