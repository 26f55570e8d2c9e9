// Display texts: the printer's strings file (printer-strings-uri, the Apple
// ".strings" format that IPP Everywhere uses) and the built-in English names.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ippbridge {

// Parses `"key" = "text";` lines; /* */ and // comments and blank lines are
// skipped, \" \\ \n \t escapes read; a malformed line ends the parse with the
// entries before it. At most 65536 entries, texts cut at 4095 bytes.
std::map<std::string, std::string> ParseStrings(std::string_view text);

// Whether the strings file at `uri` (a printer's printer-strings-uri) may be
// fetched for a printer reached at `printerHost`: a path on the printer's
// server, or an http(s):// or ipp(s):// URI naming that same host (any port;
// the host compared without regard to case). Refused: another host (a reply
// must not send the client to a server of its choosing), any other scheme,
// user information ("user@"). Another port of that host is fetched without
// the user's credentials (the transport's origin rule, net/origin.h).
bool IsPrintersOwnStringsUri(std::string_view uri, std::string_view printerHost);

// Whether a locale ("en", "en_US", "en-GB", "en_US.UTF-8"; any letter case)
// is English, for which the built-in names exist.
bool IsEnglishLocale(std::string_view locale);

// The built-in English display text of a color key or option, or nullopt.
std::optional<std::string> BuiltInEnglish(std::string_view key);

// The display text of `key` in `strings`: the entry of `key` itself, else
// "<attribute>.<key>" for the color attributes (print-quality's keywords also
// by their enum values, "print-quality.5" for "high"), else nullopt.
std::optional<std::string> LookUpText(const std::map<std::string, std::string>& strings,
                                      std::string_view key);

}  // namespace ippbridge
