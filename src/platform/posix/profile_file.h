// The profile reader of the POSIX build: the value of `key` in `[section]`
// of `file`, read afresh at every call, else `fallback`; copied bounded to
// `out` of `size` bytes. A path that is no regular file reads as empty.
#pragma once

#include <cstddef>

namespace vezavodi::platform {

void ReadProfileFileString(const char* file, const char* section, const char* key, const char* fallback,
                           char* out, std::size_t size);

}  // namespace vezavodi::platform
