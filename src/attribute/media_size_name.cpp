#include "attribute/media_size_name.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vezavodi {
namespace {

constexpr std::size_t kLongestWhole = 5;     // digits before the point: 99999 mm is 100 m
constexpr std::size_t kLongestFraction = 4;  // "4.125", "3.875"
constexpr std::size_t kLongestClass = 8;     // iso, na, jis, jpn, prc, roc, om, oe, asme, custom

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// "210", "8.5", "4.125": digits, a fraction after one point, not zero.
bool IsDimension(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (whole.empty() || whole.size() > kLongestWhole || !AllDigits(whole)) return false;
    if (point != std::string_view::npos &&
        (fraction.empty() || fraction.size() > kLongestFraction || !AllDigits(fraction))) {
        return false;
    }
    return text.find_first_not_of("0.") != std::string_view::npos;
}

// "210x297mm" as "210 x 297 mm"; nullopt for anything else.
std::optional<std::string> DimensionsText(std::string_view text) {
    constexpr std::size_t kUnitLength = 2;
    if (text.size() <= kUnitLength) return std::nullopt;
    const std::string_view unit = text.substr(text.size() - kUnitLength);
    if (unit != "mm" && unit != "in") return std::nullopt;
    const std::string_view sides = text.substr(0, text.size() - kUnitLength);
    const std::size_t by = sides.find('x');
    if (by == std::string_view::npos) return std::nullopt;
    const std::string_view first = sides.substr(0, by);
    const std::string_view second = sides.substr(by + 1);
    if (!IsDimension(first) || !IsDimension(second)) return std::nullopt;
    std::string described(first);
    described.append(" x ").append(second).append(" ").append(unit);
    return described;
}

bool IsClass(std::string_view text) {
    return !text.empty() && text.size() <= kLongestClass && std::all_of(text.begin(), text.end(), IsLower);
}

bool IsSizeName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return IsLower(c) || IsDigit(c) || c == '-' || c == '.';
    });
}

// A word of a size name as people read it: short codes in capitals ("a4" A4,
// "sra3" SRA3, "dl" DL), other words capitalized ("letter" Letter), words
// that start with a digit as they are ("4x6", "16k").
std::string DisplayWord(std::string_view word) {
    std::string text(word);
    if (text.empty() || !IsLower(text.front())) return text;
    const bool hasDigit = std::any_of(text.begin(), text.end(), IsDigit);
    const bool code = hasDigit ? text.size() <= 4 : text.size() <= 2;
    for (std::size_t i = 0; i < (code ? text.size() : 1); ++i) {
        if (IsLower(text[i])) text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    return text;
}

// "index-4x6" as "Index 4x6".
std::string DisplayName(std::string_view sizeName) {
    std::string name;
    std::size_t start = 0;
    while (start <= sizeName.size()) {
        std::size_t end = sizeName.find('-', start);
        if (end == std::string_view::npos) end = sizeName.size();
        const std::string word = DisplayWord(sizeName.substr(start, end - start));
        if (!word.empty()) {
            if (!name.empty()) name += ' ';
            name += word;
        }
        start = end + 1;
    }
    return name;
}

// class "_" size-name "_" short "x" long unit, or "custom_" short "x" long
// unit (a custom size that carries no name).
std::string SelfDescribedPageSize(std::string_view name) {
    const std::size_t first = name.find('_');
    const std::size_t last = name.rfind('_');
    if (first == std::string_view::npos) return "";
    const std::string_view sizeClass = name.substr(0, first);
    const auto dimensions = DimensionsText(name.substr(last + 1));
    if (!IsClass(sizeClass) || !dimensions) return "";
    if (first == last) return sizeClass == "custom" ? *dimensions : "";
    const std::string_view sizeName = name.substr(first + 1, last - first - 1);
    if (!IsSizeName(sizeName)) return "";
    const std::string display = DisplayName(sizeName);
    if (display.empty()) return *dimensions;
    return display + " (" + *dimensions + ")";
}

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
    int shortSide;  // size 0, in millimetres
    int longSide;
};

constexpr std::array<SizeSeries, 5> kSeries = {{
    {"iso-a", "iso", 'a', 841, 1189},
    {"a", "iso", 'a', 841, 1189},
    {"iso-b", "iso", 'b', 1000, 1414},
    {"iso-c", "iso", 'c', 917, 1297},
    {"jis-b", "jis", 'b', 1030, 1456},
}};
constexpr int kLargestSeriesNumber = 10;

std::string SeriesSizeName(std::string_view keyword) {
    for (const SizeSeries& series : kSeries) {
        if (keyword.substr(0, series.keywordPrefix.size()) != series.keywordPrefix) continue;
        const std::string_view number = keyword.substr(series.keywordPrefix.size());
        if (number.empty() || number.size() > 2 || !AllDigits(number) ||
            (number.size() == 2 && number[0] == '0'))
            continue;
        const int size = std::stoi(std::string(number));
        if (size > kLargestSeriesNumber) continue;
        int shortSide = series.shortSide;
        int longSide = series.longSide;
        for (int halved = 0; halved < size; ++halved) {
            const int cut = longSide / 2;
            longSide = shortSide;
            shortSide = cut;
        }
        return std::string(series.sizeClass) + "_" + series.letter + std::string(number) + "_" +
               std::to_string(shortSide) + "x" + std::to_string(longSide) + "mm";
    }
    return "";
}

// The self-describing name a legacy keyword stands for ("iso-a4-white" is
// iso_a4_210x297mm: the colour and material suffixes say nothing of size).
std::string LegacySizeName(std::string_view keyword) {
    for (std::string_view suffix : {"-white", "-colored", "-transparent"}) {
        if (keyword.size() > suffix.size() && keyword.substr(keyword.size() - suffix.size()) == suffix) {
            keyword.remove_suffix(suffix.size());
            break;
        }
    }
    for (const LegacyName& legacy : kLegacyNames) {
        if (keyword == legacy.keyword) return std::string(legacy.sizeName);
    }
    return SeriesSizeName(keyword);
}

}  // namespace

std::string DescribedPageSize(std::string_view mediaName) {
    if (mediaName.size() > kLongestMediaSizeName) return "";
    std::string described = SelfDescribedPageSize(mediaName);
    if (described.empty()) described = SelfDescribedPageSize(LegacySizeName(mediaName));
    return described;
}

}  // namespace vezavodi
