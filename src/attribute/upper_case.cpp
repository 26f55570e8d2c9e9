/*
 * Upper-cases ASCII letters into a bounded buffer, whatever the locale.
 */
#include "attribute/upper_case.h"

namespace vezavodi {

void UpperCaseCopy(const char* source, char* destination, std::size_t size) {
    if (destination == nullptr || size == 0) return;
    std::size_t length = 0;
    // One byte stays free for the terminator: with size 4, "abcd" gives "ABC".
    for (; source != nullptr && source[length] != '\0' && length + 1 < size; ++length) {
        const char c = source[length];
        destination[length] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    destination[length] = '\0';
}

}  // namespace vezavodi
