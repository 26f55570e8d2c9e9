// Display texts between UTF-8 and the encoding a localization session asked
// for. Cp1252 (also "windows-1252") and ISO-8859-1 (also "Latin1") convert;
// names are compared without letter case, '-' and '_'. Any other encoding is
// taken for UTF-8 and the text passes unchanged.
#pragma once

#include <string>
#include <string_view>

namespace corvane::base {

// `utf8` in `encoding`: a character the encoding lacks, and a byte that is no
// well-formed UTF-8 (cut or overlong sequences, surrogates), becomes '?'.
std::string InEncoding(std::string_view utf8, std::string_view encoding);

// `text`, which is in `encoding`, as UTF-8: a Cp1252 byte that stands for no
// character becomes U+FFFD.
std::string FromEncoding(std::string_view text, std::string_view encoding);

// Whether `text` is well-formed UTF-8 (no cut or overlong sequences, no
// surrogates).
bool IsUtf8(std::string_view text);

}  // namespace corvane::base
