// The words a person reads for the keywords printers report: media types
// (the PWG keywords IPP and the Printer MIB use) and colorants. One table
// per vocabulary; the IPP bridge hands out the words, the tools show the
// same words whichever library reported the keyword or the word.
// Header-only (corvane_display_words); printers' vocabulary, so the kit's,
// not the base shelf's, whose case comparisons it uses.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/ascii_case.h"

namespace corvane::kit {

struct DisplayWord {
    std::string_view keyword;
    std::string_view word;
};

inline constexpr std::array<DisplayWord, 14> kMediaTypeWords = {{
    {"stationery", "Plain"},
    {"stationery-coated", "Coated"},
    {"stationery-glossy", "Glossy"},
    {"stationery-heavyweight", "Heavyweight"},
    {"stationery-lightweight", "Lightweight"},
    {"stationery-letterhead", "Letterhead"},
    {"stationery-preprinted", "Preprinted"},
    {"stationery-recycled", "Recycled"},
    {"stationery-inkjet", "Inkjet"},
    {"cardstock", "Cardstock"},
    {"envelope", "Envelope"},
    {"labels", "Labels"},
    {"transparency", "Transparency"},
    {"photographic", "Photo"},
}};

// Printer MIB colorant values (prtMarkerColorantValue) and the colour names
// IPP marker colours are given.
inline constexpr std::array<DisplayWord, 13> kColorantWords = {{
    {"cyan", "Cyan"},
    {"magenta", "Magenta"},
    {"yellow", "Yellow"},
    {"black", "Black"},
    {"light-cyan", "Light cyan"},
    {"light-magenta", "Light magenta"},
    {"light-black", "Light black"},
    {"red", "Red"},
    {"green", "Green"},
    {"blue", "Blue"},
    {"gray", "Gray"},
    {"white", "White"},
    {"clear", "Clear"},
}};

namespace detail {

// Letters without case; space, '-' and '_' alike ("Light cyan", "light-cyan").
constexpr bool SameTerm(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return c == ' ' || c == '_' ? '-' : base::LowerAscii(c); };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace detail

// The row whose keyword or word `reported` is (letter case and separators
// aside); none for a term the table does not hold.
template <std::size_t N>
constexpr std::optional<DisplayWord> FindDisplayWord(const std::array<DisplayWord, N>& table,
                                                     std::string_view reported) {
    for (const DisplayWord& row : table) {
        if (detail::SameTerm(reported, row.keyword) || detail::SameTerm(reported, row.word)) return row;
    }
    return std::nullopt;
}

}  // namespace corvane::kit
