// Reading an attribute value as a decimal number.
#pragma once

#include <cstdint>

namespace vezavodi {

// Reads `text` as a decimal int32: leading white space (blank, tab, line feed,
// vertical tab, form feed, carriage return) and one '+' or '-' are accepted,
// and reading stops at the first character that is not a digit. No digits (or
// a null text) give 0. A number outside the int32 range saturates: it reads as
// INT32_MIN or INT32_MAX, whatever digits follow.
int32_t ReadDecimal(const char* text);

}  // namespace vezavodi
