#include "pagesize/media_size_name.h"

#include <algorithm>
#include <optional>

#include "pagesize/legacy_media_names.h"

namespace vezavodi::pagesize {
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

constexpr char UpperAscii(char c) {
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// A word of a size name as people read it: short codes in capitals ("a4" A4,
// "sra3" SRA3, a name of two letters "dl" DL), other words capitalized
// ("letter" Letter, "ku" of "juuro-ku-kai" Ku), words that start with a digit
// as they are ("4x6", "16k").
std::string DisplayWord(std::string_view word, bool onlyWord) {
    std::string text(word);
    if (text.empty() || !IsLower(text.front())) return text;
    const bool hasDigit = std::any_of(text.begin(), text.end(), IsDigit);
    const bool code = hasDigit ? text.size() <= 4 : onlyWord && text.size() <= 2;
    for (std::size_t i = 0; i < (code ? text.size() : 1); ++i) text[i] = UpperAscii(text[i]);
    return text;
}

// "index-4x6" as "Index 4x6"; a size name that is a number only ("prc_1")
// after its class ("PRC 1").
std::string DisplayName(std::string_view sizeClass, std::string_view sizeName) {
    if (AllDigits(sizeName)) {
        std::string name(sizeClass);
        for (char& c : name) c = UpperAscii(c);
        return name.append(" ").append(sizeName);
    }
    const bool onlyWord = sizeName.find('-') == std::string_view::npos;
    std::string name;
    std::size_t start = 0;
    while (start <= sizeName.size()) {
        std::size_t end = sizeName.find('-', start);
        if (end == std::string_view::npos) end = sizeName.size();
        const std::string word = DisplayWord(sizeName.substr(start, end - start), onlyWord);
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
    const std::string display = DisplayName(sizeClass, sizeName);
    if (display.empty()) return *dimensions;
    return display + " (" + *dimensions + ")";
}

}  // namespace

std::string DescribedPageSize(std::string_view mediaName) {
    if (mediaName.size() > kLongestMediaSizeName) return "";
    std::string described = SelfDescribedPageSize(mediaName);
    if (described.empty()) described = SelfDescribedPageSize(LegacySizeName(mediaName));
    return described;
}

}  // namespace vezavodi::pagesize
