// Display texts between UTF-8 and a session's encoding, both ways.
#include "base/text_encoding.h"

#include <gtest/gtest.h>

namespace corvane::base {
namespace {

TEST(TextEncoding, Utf8IntoSingleByteEncodings) {
    struct Case {
        const char* utf8;
        const char* encoding;
        const char* expected;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC 5 \xC3\xA4", "Cp1252", "\x80 5 \xE4"},
        {"Vollfl\xC3\xA4"
         "chig",
         "windows-1252",
         "Vollfl\xE4"
         "chig"},
        {"\xC3\xA4", "WINDOWS_1252", "\xE4"},
        {"\xE2\x82\xAC \xC3\xA4", "ISO-8859-1", "? \xE4"},  // no euro sign in Latin-1
        {"\xC2\x85", "latin1", "\x85"},                     // Latin-1 has the C1 controls
        {"\xC2\x85", "Cp1252", "?"},                        // Cp1252 puts other characters there
        {"\xE6\x97\xA5", "Cp1252", "?"},                    // outside the encoding
        {"\xF0\x9F\x98\x80!", "Cp1252", "?!"},
    };
    for (const Case& c : cases) EXPECT_EQ(InEncoding(c.utf8, c.encoding), c.expected) << c.utf8;
}

// Every byte that starts no well-formed sequence becomes one '?': never a
// NUL that would end the handed-out string early, never a read past the end.
TEST(TextEncoding, MalformedUtf8BecomesQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"\xC3", "?"},                       // cut at the end
        {"a\xC3z", "a?z"},                   // continuation missing
        {"\x80\xBF", "??"},                  // lone continuation bytes
        {std::string("\xC0\x80", 2), "??"},  // overlong NUL
        {"\xE0\x80\xAF", "???"},             // overlong '/'
        {"\xED\xA0\x80", "???"},             // surrogate
        {"\xF4\x90\x80\x80", "????"},        // beyond U+10FFFF
        {"\xFF\xFE", "??"},
    };
    for (const Case& c : cases) EXPECT_EQ(InEncoding(c.utf8, "Cp1252"), c.expected);
}

TEST(TextEncoding, SingleByteEncodingsIntoUtf8) {
    EXPECT_EQ(FromEncoding("\x80 5 \xE4", "Cp1252"), "\xE2\x82\xAC 5 \xC3\xA4");
    EXPECT_EQ(FromEncoding("\x9F", "Cp1252"), "\xC5\xB8");
    EXPECT_EQ(FromEncoding("\x81", "Cp1252"), "\xEF\xBF\xBD");  // no character there
    EXPECT_EQ(FromEncoding("\x80\xE4", "ISO-8859-1"), "\xC2\x80\xC3\xA4");
    EXPECT_EQ(FromEncoding("", "Cp1252"), "");
    // Every character Cp1252 has comes back as it went in.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string utf8 = FromEncoding(one, "Cp1252");
        if (utf8 != "\xEF\xBF\xBD") {
            EXPECT_EQ(InEncoding(utf8, "Cp1252"), one) << byte;
        }
    }
}

TEST(TextEncoding, OtherEncodingsPassUnchanged) {
    for (const char* encoding : {"UTF-8", "utf8", "", "Shift_JIS"}) {
        EXPECT_EQ(InEncoding("\xC3\xA4\xFF", encoding), "\xC3\xA4\xFF") << encoding;
        EXPECT_EQ(FromEncoding("\xC3\xA4\xFF", encoding), "\xC3\xA4\xFF") << encoding;
    }
}

TEST(TextEncoding, TellsWellFormedUtf8) {
    struct Case {
        const char* text;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"Tray 1", true},
        {"\xE9\xBB\x91\xE8\x89\xB2", true},  // two CJK characters
        {"Caf\xE9", false},                  // Latin-1
        {"\xE9\xBB", false},                 // cut
        {"\xC0\xAF", false},                 // overlong
        {"\xED\xA0\x80", false},             // surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace corvane::base
