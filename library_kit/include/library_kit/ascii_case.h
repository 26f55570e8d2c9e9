// Comparisons of protocol words (schemes, host names, parameter names)
// without ASCII letter case; bytes outside ASCII compare as they are.
#pragma once

#include <string_view>

namespace corvane::kit {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace corvane::kit
