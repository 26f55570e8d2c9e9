// Display texts between UTF-8 and a session's encoding (library_kit): any
// bytes, as a printer's strings file may hold them.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "library_kit/text_encoding.h"

using corvane::kit::FromEncoding;
using corvane::kit::InEncoding;
using vezavodi::fuzz::Require;

namespace {

bool UndefinedInCp1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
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
    return 0;
}
