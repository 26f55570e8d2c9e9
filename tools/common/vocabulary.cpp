/*
 * Looks a reported text up in the kit's media-type or colorant table through one shared template,
 * and falls back to the text itself.
 */
#include "common/vocabulary.h"

#include "library_kit/display_words.h"

namespace vezavodi::tools {
namespace {

template <std::size_t N>
Term TermOf(const std::array<corvane::kit::DisplayWord, N>& table, std::string_view reported) {
    if (const auto row = corvane::kit::FindDisplayWord(table, reported))
        return {std::string(row->keyword), std::string(row->word)};
    return {std::string(reported), std::string(reported)};
}

}  // namespace

Term MediaTypeTerm(std::string_view reported) {
    return TermOf(corvane::kit::kMediaTypeWords, reported);
}

Term ColorantTerm(std::string_view reported) {
    return TermOf(corvane::kit::kColorantWords, reported);
}

// The answer is dereferenced just when it was read; an unread one never reaches `lookup`.
std::string ShownWord(const Answer<std::string>& answer, TermLookup lookup) {
    return answer.Read() ? lookup(*answer).word : ShownText(answer);
}

}  // namespace vezavodi::tools
