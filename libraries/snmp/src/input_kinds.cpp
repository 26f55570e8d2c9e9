#include "src/input_kinds.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "src/mib_text.h"

namespace snmpbridge {
namespace {

// prtInputType (PrtInputTypeTC).
constexpr int64_t kOther = 1, kUnknown = 2, kSheetFeedManual = 5;

// Words of a manual feed or of automatic selection, in lower case.
constexpr std::array<std::string_view, 8> kPseudoInputWords = {
    "manual", "bypass", "mp", "multipurpose", "auto", "automatic", "autoselect", "msi",
};
// Two-word spellings of the same.
constexpr std::array<std::array<std::string_view, 2>, 2> kPseudoInputPairs = {{
    {"by", "pass"},
    {"multi", "purpose"},
}};

bool SaysPseudoInput(std::string_view text) {
    const std::vector<std::string> words = LowerCaseWords(text);
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (std::find(kPseudoInputWords.begin(), kPseudoInputWords.end(), words[at]) !=
            kPseudoInputWords.end())
            return true;
        for (const auto& pair : kPseudoInputPairs) {
            if (at + 1 < words.size() && words[at] == pair[0] && words[at + 1] == pair[1]) return true;
        }
    }
    return false;
}

}  // namespace

bool IsPseudoInput(std::optional<int64_t> inputType, std::string_view name, std::string_view description) {
    if (inputType == kSheetFeedManual) return true;
    if (inputType && *inputType != kOther && *inputType != kUnknown) return false;
    return SaysPseudoInput(name) || SaysPseudoInput(description);
}

}  // namespace snmpbridge
