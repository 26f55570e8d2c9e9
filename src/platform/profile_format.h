// Reading a value out of the text of a Windows-style profile (.ini) file.
//
// The rules are those of the Windows profile reader as far as VEZAVODI relies
// on them: "[section]" header lines; "name=value" entry lines; section and entry
// names matched without regard to ASCII letter case; blanks around names and
// values ignored; one pair of enclosing single or double quotes stripped from a
// value. The first matching section and, within it, the first matching entry
// count. Lines that are neither headers nor entries (comments among them) are
// skipped. Lines end at LF, CR LF or CR.
#pragma once

#include <optional>
#include <string_view>

namespace vezavodi::platform {

// The value of `key` in `section`, or nothing when either is missing.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);

// Copies `value` into `out` of `size` bytes, cut to size - 1 characters and
// terminated. Writes nothing when size is 0.
void CopyProfileValue(std::string_view value, char* out, std::size_t size);

}  // namespace vezavodi::platform
