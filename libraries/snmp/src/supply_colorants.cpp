/*
 * Decides from a supply's type number whether it holds colorant, and reads the colour out of its
 * free-text description. The description is split into lower-case words, which ColourAt matches
 * from left to right against a fixed table, taking one or two words at a time. ColourNamedBy
 * gathers the matches and gives a colour only when they all agree. Nothing is kept between calls.
 */
#include "src/supply_colorants.h"

#include <algorithm>
#include <array>
#include <vector>

#include "src/mib_text.h"

namespace snmpbridge {
namespace {

// prtMarkerSuppliesType values (PrtMarkerSuppliesTypeTC) of supplies that hold colorant.
constexpr std::array<int64_t, 7> kColorantHolders = {
    3,   // toner
    5,   // ink
    6,   // inkCartridge
    7,   // inkRibbon
    12,  // solidWax
    13,  // ribbonWax
    21,  // tonerCartridge
};

// Both spellings of a colour map to one result, so "light grey" and "light gray" count as the same
// colour when ColourNamedBy compares them.
struct ColourWords {
    std::array<const char*, 2> words;  // one or two words, in lower case; "" for none
    const char* colour;
};
// Two-word colours first: "light cyan" is not "cyan".
constexpr std::array<ColourWords, 22> kColourWords = {{
    {{"light", "cyan"}, "light cyan"},
    {{"photo", "cyan"}, "photo cyan"},
    {{"light", "magenta"}, "light magenta"},
    {{"photo", "magenta"}, "photo magenta"},
    {{"photo", "black"}, "photo black"},
    {{"matte", "black"}, "matte black"},
    {{"light", "black"}, "light black"},
    {{"light", "gray"}, "light gray"},
    {{"light", "grey"}, "light gray"},
    {{"cyan", ""}, "cyan"},
    {{"magenta", ""}, "magenta"},
    {{"yellow", ""}, "yellow"},
    {{"black", ""}, "black"},
    {{"gray", ""}, "gray"},
    {{"grey", ""}, "gray"},
    {{"red", ""}, "red"},
    {{"green", ""}, "green"},
    {{"blue", ""}, "blue"},
    {{"orange", ""}, "orange"},
    {{"violet", ""}, "violet"},
    {{"white", ""}, "white"},
    {{"clear", ""}, "clear"},
}};

// The colour whose words start at `at`, moving past them.
const char* ColourAt(const std::vector<std::string>& words, std::size_t& at) {
    for (const ColourWords& entry : kColourWords) {
        const bool twoWords = entry.words[1][0] != '\0';
        if (words[at] != entry.words[0]) continue;
        // A description that ends in "light" fails the bounds test before words[at + 1] is read.
        if (twoWords && (at + 1 >= words.size() || words[at + 1] != entry.words[1])) continue;
        at += twoWords ? 2 : 1;
        return entry.colour;
    }
    // An unknown word such as "toner" is stepped over; without this the loop in ColourNamedBy
    // would not end.
    ++at;
    return nullptr;
}

}  // namespace

bool HoldsColorant(int64_t supplyType) {
    return std::find(kColorantHolders.begin(), kColorantHolders.end(), supplyType) != kColorantHolders.end();
}

std::optional<std::string> ColourNamedBy(std::string_view description) {
    const std::vector<std::string> words = LowerCaseWords(description);
    std::optional<std::string> named;
    for (std::size_t at = 0; at < words.size();) {
        const char* colour = ColourAt(words, at);
        if (colour == nullptr) continue;
        // Compares the text, so "black" named twice is still black, while "cyan" followed by
        // "magenta" names nothing.
        if (named && *named != colour) return std::nullopt;
        named = colour;
    }
    return named;
}

}  // namespace snmpbridge
