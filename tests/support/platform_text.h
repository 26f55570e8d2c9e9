#pragma once

#include <cstring>
#include <string>

namespace vezavodi::test {

// Copies `value` cut to size - 1 characters, terminated.
inline void CopyCut(const std::string& value, char* out, std::size_t size) {
    if (size == 0) return;
    const std::size_t length = value.size() < size ? value.size() : size - 1;
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
}

}  // namespace vezavodi::test
