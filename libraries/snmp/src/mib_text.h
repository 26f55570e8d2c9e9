// Octet strings as agents send them (prtInputName, prtMarkerSuppliesDescription,
// hrDeviceDescr, ...) made into the UTF-8 texts the library hands out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace snmpbridge {

// `octets` as one line of UTF-8 text:
// - cut at the first NUL (agents pad with trailing NULs);
// - a string that is nothing but hex digit pairs (spaces between them, a
//   leading "0x" allowed) of printable text is that text ("54 6F 6E 65 72");
// - line breaks, tabs and other control characters become spaces; runs of
//   spaces become one; none at either end;
// - bytes that are not well-formed UTF-8 are read as Windows-1252 (Latin-1 in
//   every printable byte, and the Windows characters in 0x80-0x9F).
std::string CleanText(std::string_view octets);

// The words of `text` in ASCII lower case: runs of ASCII letters and digits;
// every other byte separates them.
std::vector<std::string> LowerCaseWords(std::string_view text);

}  // namespace snmpbridge
