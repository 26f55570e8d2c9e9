/*
 * Resolves legacy keywords to self-describing size names and lists the keywords that go into a
 * page-size file. Both jobs share the same tables: LegacySizeName drops one colour or material
 * suffix, looks among the fixed names and then tries the numbered series, whose millimetres are
 * computed by halving and not stored. LegacyKeywords walks those tables in the same order and then
 * adds the coloured forms. Matching is exact and minds letter case. A row added to the names or
 * the series therefore serves lookup and listing at once.
 */
#include "pagesize/legacy_media_names.h"

#include <array>

namespace vezavodi::pagesize {
namespace {

struct LegacyName {
    std::string_view keyword;
    std::string_view sizeName;
};

// Legacy keywords that stand for one self-describing name each; the ISO and
// JIS series are worked out below.
// clang-format off
constexpr std::array<LegacyName, 27> kLegacyNames = {{
    {"letter",                "na_letter_8.5x11in"},
    {"na-letter",             "na_letter_8.5x11in"},
    {"a",                     "na_letter_8.5x11in"},
    {"legal",                 "na_legal_8.5x14in"},
    {"na-legal",              "na_legal_8.5x14in"},
    {"executive",             "na_executive_7.25x10.5in"},
    {"ledger",                "na_ledger_11x17in"},
    {"tabloid",               "na_ledger_11x17in"},
    {"b",                     "na_ledger_11x17in"},
    {"c",                     "na_c_17x22in"},
    {"d",                     "na_d_22x34in"},
    {"e",                     "na_e_34x44in"},
    {"invoice",               "na_invoice_5.5x8.5in"},
    {"statement",             "na_invoice_5.5x8.5in"},
    {"na-5x7",                "na_5x7_5x7in"},
    {"na-8x10",               "na_govt-letter_8x10in"},
    {"na-number-9-envelope",  "na_number-9_3.875x8.875in"},
    {"na-number-10-envelope", "na_number-10_4.125x9.5in"},
    {"monarch-envelope",      "na_monarch_3.875x7.5in"},
    {"na-6x9-envelope",       "na_6x9_6x9in"},
    {"na-7x9-envelope",       "na_7x9_7x9in"},
    {"na-9x11-envelope",      "na_9x11_9x11in"},
    {"na-9x12-envelope",      "na_9x12_9x12in"},
    {"na-10x13-envelope",     "na_10x13_10x13in"},
    {"na-10x14-envelope",     "na_10x14_10x14in"},
    {"iso-designated-long",   "iso_dl_110x220mm"},
    {"japanese-postcard",     "jpn_hagaki_100x148mm"},
}};
// clang-format on

// A series of sizes that halve: each is the one before cut across its long
// side (rounded down to the millimetre).
struct SizeSeries {
    std::string_view keywordPrefix;  // followed by the size number, 0 to 10
    std::string_view sizeClass;
    char letter;
    // Must not exceed longSide: each halving cuts longSide and makes the old shortSide the new
    // long one.
    int shortSide;  // size 0, in millimetres
    int longSide;
};

// Only the A series has a second row with a bare prefix, so "a4" resolves and "b4" does not; "b"
// alone is a ledger sheet in kLegacyNames.
constexpr std::array<SizeSeries, 5> kSeries = {{
    {"iso-a", "iso", 'a', 841, 1189},
    {"a", "iso", 'a', 841, 1189},
    {"iso-b", "iso", 'b', 1000, 1414},
    {"iso-c", "iso", 'c', 917, 1297},
    {"jis-b", "jis", 'b', 1030, 1456},
}};
constexpr int kLargestSeriesNumber = 10;

// The suffixes of colour and material, and the keywords that come with them.
constexpr std::array<std::string_view, 3> kColourSuffixes = {"-white", "-colored", "-transparent"};
// Serves the listing only: LegacySizeName strips the suffix from any keyword, so "ledger-white"
// resolves although it is not listed. An entry here must itself be a keyword that LegacySizeName
// knows, or its listed forms would have no size.
constexpr std::array<std::string_view, 9> kColouredKeywords = {
    "iso-a3", "iso-a4", "iso-a5", "iso-b4", "iso-b5", "jis-b4", "jis-b5", "na-letter", "na-legal",
};

std::string SeriesKeyword(const SizeSeries& series, int number) {
    return std::string(series.keywordPrefix) + std::to_string(number);
}

// For "a4" the sides go from 841x1189 through 594x841, 420x594 and 297x420 to 210x297, which gives
// "iso_a4_210x297mm". Number 0 skips the loop and keeps the stored sides.
std::string SeriesSizeName(const SizeSeries& series, int number) {
    int shortSide = series.shortSide;
    int longSide = series.longSide;
    for (int halved = 0; halved < number; ++halved) {
        // Kept aside because the next line overwrites longSide.
        const int cut = longSide / 2;
        longSide = shortSide;
        shortSide = cut;
    }
    return std::string(series.sizeClass) + "_" + series.letter + std::to_string(number) + "_" +
           std::to_string(shortSide) + "x" + std::to_string(longSide) + "mm";
}

std::string_view WithoutColourSuffix(std::string_view keyword) {
    for (std::string_view suffix : kColourSuffixes) {
        // The strict size comparison leaves a text that is nothing but a suffix, such as "-white",
        // whole.
        if (keyword.size() > suffix.size() && keyword.substr(keyword.size() - suffix.size()) == suffix) {
            keyword.remove_suffix(suffix.size());
            // At most one suffix goes: without the break "a4-colored-white" would lose both and
            // pass as "a4".
            break;
        }
    }
    return keyword;
}

}  // namespace

std::string LegacySizeName(std::string_view keyword) {
    keyword = WithoutColourSuffix(keyword);
    for (const LegacyName& legacy : kLegacyNames) {
        if (keyword == legacy.keyword) return std::string(legacy.sizeName);
    }
    for (const SizeSeries& series : kSeries) {
        for (int number = 0; number <= kLargestSeriesNumber; ++number) {
            // Comparing with each spelling built whole keeps out "a11" and "a04", which reading
            // the digits as a number could let in.
            if (keyword == SeriesKeyword(series, number)) return SeriesSizeName(series, number);
        }
    }
    // Also the answer for a name that is self-describing already; callers take the empty text as
    // "not a legacy keyword".
    return "";
}

// 27 fixed names, 5 series of 11 numbers and 9 coloured keywords with 3 suffixes make 27 + 55 + 27
// = 109 keywords.
std::vector<std::string> LegacyKeywords() {
    std::vector<std::string> keywords;
    for (const LegacyName& legacy : kLegacyNames) keywords.emplace_back(legacy.keyword);
    for (const SizeSeries& series : kSeries) {
        for (int number = 0; number <= kLargestSeriesNumber; ++number) {
            keywords.push_back(SeriesKeyword(series, number));
        }
    }
    for (std::string_view keyword : kColouredKeywords) {
        for (std::string_view suffix : kColourSuffixes) {
            keywords.push_back(std::string(keyword).append(suffix));
        }
    }
    return keywords;
}

}  // namespace vezavodi::pagesize
