// Bounded copies of NUL-terminated 8-bit text.
#pragma once

#include <cstddef>
#include <cstring>

namespace vezavodi {

// Copies at most size - 1 characters of `source` and terminates `destination`.
// Returns false, writing nothing, when there is no room at all. A null source
// copies as the empty text.
inline bool CopyBounded(char* destination, std::size_t size, const char* source) {
    if (destination == nullptr || size == 0) return false;
    const std::size_t length = source ? strnlen(source, size - 1) : 0;
    if (length != 0) std::memcpy(destination, source, length);
    destination[length] = '\0';
    return true;
}

template <std::size_t N>
bool CopyBounded(char (&destination)[N], const char* source) {
    return CopyBounded(destination, N, source);
}

}  // namespace vezavodi
