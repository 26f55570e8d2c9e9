// Upper-casing copies of 8-bit text.
#pragma once

#include <cstddef>

namespace vezavodi {

// Copies `source` into `destination` (`size` bytes, terminator included) with
// the letters a to z changed to A to Z and every other byte, 0x80 and above
// too, unchanged; a longer source is cut to size - 1 characters. A null source
// gives the empty text; a null destination or a size of 0 writes nothing.
void UpperCaseCopy(const char* source, char* destination, std::size_t size);

template <std::size_t N>
void UpperCaseCopy(const char* source, char (&destination)[N]) {
    UpperCaseCopy(source, destination, N);
}

}  // namespace vezavodi
