/*
 * Turns printer data already fetched into output: the Print functions write aligned text to a
 * stream, the Json functions build documents that PrintJson writes out. Nothing here keeps state
 * or talks to a printer. The tray and colorant output derives state and percentage from the raw
 * level through the same shared level helpers in both forms, so text and JSON agree. What is
 * missing reads as a phrase such as "(none)" in text, while JSON keeps null or an empty list.
 */
#include "render.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "common/levels.h"
#include "common/time_text.h"

namespace vezavodi::query {
namespace {

// Must stay 20 as long as LevelBar's comment in the header shows bars of that length; the padding
// in LevelBar follows it by itself.
constexpr int kBarWidth = 20;

// Text that fills or exceeds the width still gets one space, so neighbouring columns never run
// together; a longer entry pushes the rest of its row right instead of being cut. Width counts
// bytes.
std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// Null, not 0, stands for a percentage that cannot be worked out, so a program can tell it from an
// empty tray.
nlohmann::json PercentJson(int32_t level, int32_t maxCapacity) {
    const auto percent = LevelPercent(level, maxCapacity);
    return percent ? nlohmann::json(*percent) : nlohmann::json(nullptr);
}

std::string StateJson(int32_t level) {
    return std::string(LevelStateWord(LevelStateOf(level)));
}

// "250/500"; a level or capacity that is no count reads "?".
std::string LevelFigures(int32_t level, int32_t maxCapacity) {
    // Each side is judged by itself, so level 250 with a negative capacity reads "250/?".
    const auto figure = [](int32_t count) { return count >= 0 ? std::to_string(count) : std::string("?"); };
    return figure(level) + "/" + figure(maxCapacity);
}

// Continuation lines of a multi-line text, each indented by `indent`.
std::string IndentedLines(const std::string& text, const std::string& indent) {
    // The first line gets no indent, as the caller has already placed it. A text that ends in a
    // newline leaves a trailing indent behind.
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '\n') out += indent;
    }
    return out;
}

}  // namespace

std::string LevelBar(int32_t level, int32_t maxCapacity) {
    const LevelState state = LevelStateOf(level);
    // The state comes first because a level that is no count has no percentage to draw. The width
    // is the bar's 20 characters plus 7 for two brackets, a space and a four-character share, so
    // the columns after it line up.
    if (state != LevelState::kOk) return Padded(std::string(LevelStateText(state)), kBarWidth + 7);
    const auto percent = LevelPercent(level, maxCapacity);
    if (!percent) return "[" + Padded(" unknown level", kBarWidth) + "]  n/a";
    // Rounds to the nearest cell: 25% gives (500 + 50) / 100 = 5, 2% gives 0 and 98% already gives
    // 20. The percentage has to lie within 0 to 100, since the dashes below are the remainder up
    // to kBarWidth.
    const int filled = (*percent * kBarWidth + 50) / 100;
    char share[8];
    std::snprintf(share, sizeof share, "%3d%%", *percent);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] " + share;
}

namespace {

// The width of a column: at least `minimum`, and wide enough for every
// entry's text and a space, so long names (IPP size names) stay aligned.
template <typename Row, typename Field>
std::size_t ColumnWidth(const std::vector<Row>& rows, Field field, std::size_t minimum) {
    std::size_t width = minimum;
    // The extra 1 is the separating space: with a minimum of 14, a longest name of 17 characters
    // makes the column 18 wide.
    for (const auto& row : rows) width = std::max(width, (row.*field).size() + 1);
    return width;
}

}  // namespace

void PrintTrays(std::ostream& out, const std::vector<Tray>& trays) {
    out << "Input trays\n";
    if (trays.empty()) out << "  (none)\n";
    // The widths need a pass over all trays before the first row is written, since a long name in
    // the last tray moves the columns of every row.
    const std::size_t nameWidth = ColumnWidth(trays, &Tray::name, 14);
    const std::size_t mediaWidth = ColumnWidth(trays, &Tray::mediaName, 15);
    const std::size_t typeWidth = ColumnWidth(trays, &Tray::mediaType, 13);
    for (const auto& tray : trays) {
        out << "  " << Padded(std::to_string(tray.index), 3) << Padded(tray.name, nameWidth)
            << LevelBar(tray.currentLevel, tray.maxCapacity) << "  "
            << Padded(LevelFigures(tray.currentLevel, tray.maxCapacity), 11)
            << Padded(tray.mediaName, mediaWidth) << Padded(tray.mediaType, typeWidth)
            << (tray.pageSize.empty() ? "(page size unknown)" : tray.pageSize) << "\n";
    }
}

// Unlike the tray table, the name column is fixed at 14, so a longer name shifts its own row only.
// The figures come last and need no padding.
void PrintColorants(std::ostream& out, const std::vector<Colorant>& colorants) {
    out << "Colorants\n";
    if (colorants.empty()) out << "  (none)\n";
    for (const auto& colorant : colorants) {
        out << "  " << Padded(std::to_string(colorant.index), 3) << Padded(colorant.name, 14)
            << LevelBar(colorant.level, colorant.maxCapacity) << "  "
            << LevelFigures(colorant.level, colorant.maxCapacity) << "\n";
    }
}

void PrintFeatures(std::ostream& out, const Features& features) {
    out << "Features\n";
    // No "(none)" is needed for an empty list, because the e-mail line below is always printed. A
    // value that is present but empty prints as empty, not as "(not reported)".
    for (const auto& feature : features.features) {
        out << "  " << Padded(feature.label, 22) << (feature.value ? *feature.value : "(not reported)")
            << "\n";
    }
    out << "  " << Padded("E-mail notification", 22)
        << (features.emailNotification ? "enabled" : "off or not available") << "\n";
}

void PrintColorKeys(std::ostream& out, const std::vector<ColorKey>& keys) {
    out << "Color defaults\n";
    if (keys.empty()) out << "  (none)\n";
    for (const auto& key : keys) {
        out << "  " << key.key << " \"" << key.display << "\": " << key.selected.option << " \""
            << key.selected.display << "\"\n";
        for (const auto& option : key.options) {
            // The star is found by comparing option codes, not display texts. If the selected
            // option is missing from the list, no line is starred, but the heading above still
            // names it.
            out << "    " << (option.option == key.selected.option ? "* " : "  ") << Padded(option.option, 16)
                << option.display << "\n";
        }
    }
}

void PrintJobTemplates(std::ostream& out, const JobTemplates& templates) {
    // A template's item (the item of the same index) follows it, each of its
    // lines indented under the template's name.
    const std::string itemIndent(7, ' ');
    out << "Job templates\n";
    if (templates.templates.empty()) out << "  (none)\n";
    for (const auto& entry : templates.templates) {
        out << "  " << Padded(std::to_string(entry.index), 3) << Padded(entry.name, 20) << "modified "
            << IsoUtc(entry.modifiedTime) << "\n";
        // A negative index becomes a huge unsigned number here, so the bounds test below rejects
        // it along with those past the end.
        const auto item = static_cast<std::size_t>(entry.index);
        if (item < templates.items.size() && !templates.items[item].empty())
            out << itemIndent << IndentedLines(templates.items[item], itemIndent) << "\n";
    }
    // The leftovers start at the number of templates, which fits template indices that run from 0:
    // with 2 templates and 4 items, items 2 and 3 are listed here.
    if (templates.items.size() <= templates.templates.size()) return;
    out << "Template items without a template\n";
    for (std::size_t i = templates.templates.size(); i < templates.items.size(); ++i) {
        // Five spaces match the two of the margin and the three of the index column, so
        // continuation lines start under the item's first line.
        out << "  " << Padded(std::to_string(i), 3) << IndentedLines(templates.items[i], "     ") << "\n";
    }
}

nlohmann::json TraysJson(const std::vector<Tray>& trays) {
    // Starting from an explicit array makes an empty list come out as [] and not as null; the
    // other list builders do the same.
    auto list = nlohmann::json::array();
    for (const auto& tray : trays) {
        // The raw level and capacity are kept even when negative, where the text shows "?";
        // "state" and "percent" spare the reader from interpreting them.
        list.push_back({{"index", tray.index},
                        {"name", tray.name},
                        {"currentLevel", tray.currentLevel},
                        {"maxCapacity", tray.maxCapacity},
                        {"percent", PercentJson(tray.currentLevel, tray.maxCapacity)},
                        {"state", StateJson(tray.currentLevel)},
                        {"mediaName", tray.mediaName},
                        {"mediaType", tray.mediaType},
                        {"pageSize", tray.pageSize}});
    }
    return list;
}

nlohmann::json ColorantsJson(const std::vector<Colorant>& colorants) {
    auto list = nlohmann::json::array();
    for (const auto& colorant : colorants) {
        list.push_back({{"index", colorant.index},
                        {"name", colorant.name},
                        {"level", colorant.level},
                        {"maxCapacity", colorant.maxCapacity},
                        {"percent", PercentJson(colorant.level, colorant.maxCapacity)},
                        {"state", StateJson(colorant.level)}});
    }
    return list;
}

nlohmann::json FeaturesJson(const Features& features) {
    auto members = nlohmann::json::object();
    for (const auto& feature : features.features) {
        // Members are keyed by the feature's name, not by the label the text output shows. A
        // repeated name keeps the last value.
        members[feature.name] = feature.value ? nlohmann::json(*feature.value) : nlohmann::json(nullptr);
    }
    members["emailNotification"] = features.emailNotification;
    return members;
}

nlohmann::json ColorKeysJson(const std::vector<ColorKey>& keys) {
    auto list = nlohmann::json::array();
    for (const auto& key : keys) {
        auto options = nlohmann::json::array();
        for (const auto& option : key.options)
            options.push_back({{"option", option.option}, {"display", option.display}});
        // The selected option is written out in full beside the list instead of being marked in
        // it, so it survives even when the list lacks it.
        list.push_back({{"key", key.key},
                        {"display", key.display},
                        {"selected", {{"option", key.selected.option}, {"display", key.selected.display}}},
                        {"options", options}});
    }
    return list;
}

nlohmann::json JobTemplatesJson(const JobTemplates& templates) {
    auto list = nlohmann::json::array();
    for (const auto& entry : templates.templates) {
        list.push_back({{"index", entry.index},
                        {"name", entry.name},
                        {"modifiedTime", entry.modifiedTime},
                        {"modified", IsoUtc(entry.modifiedTime)}});
    }
    // Items stay a plain array whose positions are their indices; pairing them with templates,
    // which PrintJobTemplates does for text, is left to the reader. The time is given both raw and
    // as text.
    return {{"templates", list}, {"items", templates.items}};
}

void PrintJson(std::ostream& out, const nlohmann::json& document) {
    // Without the replace handler, dump throws on invalid UTF-8, and one bad name from a printer
    // would cost the whole document. The false leaves non-ASCII characters unescaped.
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace vezavodi::query
