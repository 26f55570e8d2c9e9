// The base shelf's text converters: display texts between UTF-8 and a
// session's encoding, and UTF-8 and UTF-16, from any bytes, as a printer's
// strings file or a system's wide text may hold them.
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/text_encoding.h"
#include "base/utf16.h"
#include "fuzz_check.h"

using corvane::base::FromEncoding;
using corvane::base::InEncoding;
using corvane::base::IsUtf8;
using corvane::base::Utf16FromUtf8;
using corvane::base::Utf8FromUtf16;
using vezavodi::fuzz::Require;

namespace {

bool UndefinedInCp1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Through UTF-16 and back: always well-formed UTF-8, and a well-formed text
// unchanged. The bytes as UTF-16 units: well-formed UTF-8 that comes back the
// same from a second round.
void CheckUtf16(const std::string& text) {
    const std::string back = Utf8FromUtf16(Utf16FromUtf8(text));
    Require(IsUtf8(back), "UTF-16 gives back malformed UTF-8");
    Require(!IsUtf8(text) || back == text, "well-formed UTF-8 does not come back from UTF-16");
    std::u16string units(text.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(text[2 * i]) |
                                         static_cast<unsigned char>(text[2 * i + 1]) << 8);
    }
    const std::string fromUnits = Utf8FromUtf16(units);
    Require(IsUtf8(fromUnits), "UTF-16 units give malformed UTF-8");
    Require(Utf8FromUtf16(Utf16FromUtf8(fromUnits)) == fromUnits, "UTF-16 units do not settle");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto nuls = std::count(text.begin(), text.end(), '\0');
    for (const char* encoding : {"Cp1252", "ISO-8859-1"}) {
        const std::string narrowed = InEncoding(text, encoding);
        Require(narrowed.size() <= text.size(), "a converted text grows");
        Require(std::count(narrowed.begin(), narrowed.end(), '\0') == nuls,
                "a converted text gains or loses a NUL");
    }
    // Every byte of a single-byte text comes back from UTF-8 as it was (a
    // Cp1252 byte that stands for no character as '?').
    Require(InEncoding(FromEncoding(text, "Latin1"), "Latin1") == text, "Latin-1 does not come back");
    std::string expected = text;
    std::replace_if(expected.begin(), expected.end(), UndefinedInCp1252, '?');
    Require(InEncoding(FromEncoding(text, "Cp1252"), "Cp1252") == expected, "Cp1252 does not come back");
    Require(InEncoding(text, "UTF-8") == text && FromEncoding(text, "UTF-8") == text, "UTF-8 is changed");
    CheckUtf16(text);
    return 0;
}
