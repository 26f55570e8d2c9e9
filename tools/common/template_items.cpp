/*
 * Replaces the enum numbers in a job-template item with keywords and copies everything else
 * through. ItemWithKeywords cuts the item into lines, LineWithKeywords cuts a line at its first
 * equals sign and then at commas, and KeywordOf looks up each value. The separators are put back
 * as they were found, so an item without known enums comes out identical. The pieces are views
 * into the caller's text; the result is a string of its own.
 */
#include "common/template_items.h"

#include <array>
#include <optional>

namespace vezavodi::tools {
namespace {

// A number has a meaning only together with its attribute: 3 is "draft" for print-quality,
// "portrait" for orientation-requested and "none" for finishings.
struct EnumKeyword {
    std::string_view attribute;
    int value;
    std::string_view keyword;
};

// The IPP enums job presets carry, by attribute: one table for all of them.
constexpr std::array<EnumKeyword, 78> kEnumKeywords = {{
    {"print-quality", 3, "draft"},
    {"print-quality", 4, "normal"},
    {"print-quality", 5, "high"},
    {"orientation-requested", 3, "portrait"},
    {"orientation-requested", 4, "landscape"},
    {"orientation-requested", 5, "reverse-landscape"},
    {"orientation-requested", 6, "reverse-portrait"},
    {"orientation-requested", 7, "none"},
    {"finishings", 3, "none"},
    {"finishings", 4, "staple"},
    {"finishings", 5, "punch"},
    {"finishings", 6, "cover"},
    {"finishings", 7, "bind"},
    {"finishings", 8, "saddle-stitch"},
    {"finishings", 9, "edge-stitch"},
    {"finishings", 10, "fold"},
    {"finishings", 11, "trim"},
    {"finishings", 12, "bale"},
    {"finishings", 13, "booklet-maker"},
    {"finishings", 14, "jog-offset"},
    {"finishings", 15, "coat"},
    {"finishings", 16, "laminate"},
    {"finishings", 20, "staple-top-left"},
    {"finishings", 21, "staple-bottom-left"},
    {"finishings", 22, "staple-top-right"},
    {"finishings", 23, "staple-bottom-right"},
    {"finishings", 24, "edge-stitch-left"},
    {"finishings", 25, "edge-stitch-top"},
    {"finishings", 26, "edge-stitch-right"},
    {"finishings", 27, "edge-stitch-bottom"},
    {"finishings", 28, "staple-dual-left"},
    {"finishings", 29, "staple-dual-top"},
    {"finishings", 30, "staple-dual-right"},
    {"finishings", 31, "staple-dual-bottom"},
    {"finishings", 32, "staple-triple-left"},
    {"finishings", 33, "staple-triple-top"},
    {"finishings", 34, "staple-triple-right"},
    {"finishings", 35, "staple-triple-bottom"},
    {"finishings", 50, "bind-left"},
    {"finishings", 51, "bind-top"},
    {"finishings", 52, "bind-right"},
    {"finishings", 53, "bind-bottom"},
    {"finishings", 60, "trim-after-pages"},
    {"finishings", 61, "trim-after-documents"},
    {"finishings", 62, "trim-after-copies"},
    {"finishings", 63, "trim-after-job"},
    {"finishings", 70, "punch-top-left"},
    {"finishings", 71, "punch-bottom-left"},
    {"finishings", 72, "punch-top-right"},
    {"finishings", 73, "punch-bottom-right"},
    {"finishings", 74, "punch-dual-left"},
    {"finishings", 75, "punch-dual-top"},
    {"finishings", 76, "punch-dual-right"},
    {"finishings", 77, "punch-dual-bottom"},
    {"finishings", 78, "punch-triple-left"},
    {"finishings", 79, "punch-triple-top"},
    {"finishings", 80, "punch-triple-right"},
    {"finishings", 81, "punch-triple-bottom"},
    {"finishings", 82, "punch-quad-left"},
    {"finishings", 83, "punch-quad-top"},
    {"finishings", 84, "punch-quad-right"},
    {"finishings", 85, "punch-quad-bottom"},
    {"finishings", 86, "punch-multiple-left"},
    {"finishings", 87, "punch-multiple-top"},
    {"finishings", 88, "punch-multiple-right"},
    {"finishings", 89, "punch-multiple-bottom"},
    {"finishings", 90, "fold-accordion"},
    {"finishings", 91, "fold-double-gate"},
    {"finishings", 92, "fold-gate"},
    {"finishings", 93, "fold-half"},
    {"finishings", 94, "fold-half-z"},
    {"finishings", 95, "fold-left-gate"},
    {"finishings", 96, "fold-letter"},
    {"finishings", 97, "fold-parallel"},
    {"finishings", 98, "fold-poster"},
    {"finishings", 99, "fold-right-gate"},
    {"finishings", 100, "fold-z"},
    {"finishings", 101, "fold-engineering-z"},
}};

// The keyword of `value` ("5") for `attribute`, or none.
std::optional<std::string_view> KeywordOf(std::string_view attribute, std::string_view value) {
    // Three digits keep `number` at 999 or less, so it cannot overflow, and cover the table's
    // largest value, 101. A row with a four-digit value would never match unless this limit grew
    // too.
    if (value.empty() || value.size() > 3) return std::nullopt;
    int number = 0;
    for (const char c : value) {
        // One character that is not a digit makes the whole value unknown, so "-5" or a word is
        // kept as it stands.
        if (c < '0' || c > '9') return std::nullopt;
        // "93" gives 9, then 9 * 10 + 3 = 93. Leading zeros do not count, so "05" is looked up as
        // 5.
        number = number * 10 + (c - '0');
    }
    for (const auto& row : kEnumKeywords) {
        if (row.attribute == attribute && row.value == number) return row.keyword;
    }
    return std::nullopt;
}

// Compares the whole name, case included, so an attribute spelled differently from the table has
// its line left alone.
bool KnowsAttribute(std::string_view attribute) {
    for (const auto& row : kEnumKeywords) {
        if (row.attribute == attribute) return true;
    }
    return false;
}

// "finishings=4,93" as "finishings=staple,fold-half".
std::string LineWithKeywords(std::string_view line) {
    const auto equals = line.find('=');
    // A line without an equals sign or with another attribute is returned whole. Its commas may be
    // plain text, and there is nothing to look up between them.
    if (equals == std::string_view::npos || !KnowsAttribute(line.substr(0, equals))) return std::string(line);
    const std::string_view attribute = line.substr(0, equals);
    std::string text(line.substr(0, equals + 1));
    std::string_view values = line.substr(equals + 1);
    while (true) {
        const auto comma = values.find(',');
        // Without a further comma, `comma` is npos and substr takes the rest, which is the last
        // value.
        const std::string_view value = values.substr(0, comma);
        const auto keyword = KeywordOf(attribute, value);
        // "finishings=4,200" becomes "finishings=staple,200": a number without a row stays beside
        // its translated neighbours.
        text += keyword ? *keyword : value;
        // Checked after the value is added, so the last one is not lost. After a trailing comma
        // one more round adds an empty value, and "finishings=4," keeps its comma.
        if (comma == std::string_view::npos) break;
        text += ',';
        values.remove_prefix(comma + 1);
    }
    return text;
}

}  // namespace

std::string ItemWithKeywords(std::string_view item) {
    std::string text;
    while (true) {
        // Works like the comma loop: the text after the last newline is handled before the loop
        // ends, so a final newline is neither dropped nor doubled, and an empty item gives an
        // empty string.
        const auto newline = item.find('\n');
        text += LineWithKeywords(item.substr(0, newline));
        if (newline == std::string_view::npos) break;
        text += '\n';
        item.remove_prefix(newline + 1);
    }
    return text;
}

}  // namespace vezavodi::tools
