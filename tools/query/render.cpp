#include "query/render.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "common/levels.h"
#include "common/time_text.h"
#include "common/vocabulary.h"

namespace vezavodi::query {
namespace {

constexpr int kBarWidth = 20;
// The bar and its per cent figure ("[...] 100%"), and a space.
constexpr std::size_t kLevelWidth = kBarWidth + 2 + 5 + 1;

// Text that fills or exceeds the width still gets one space, so neighbouring columns never run
// together; a longer entry pushes the rest of its row right instead of being cut. Width counts
// bytes.
std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// An object's members, each answer a value or null; the unread ones named
// with their results in the member "unread".
class MembersJson {
public:
    template <typename T>
    MembersJson& Answer(const char* name, const tools::Answer<T>& answer) {
        if (answer.Read()) return Set(name, *answer);
        unread_[name] = UnreadJson(answer.result());
        return Set(name, nullptr);
    }
    // A term: its keyword as `name`, its word as `wordName`.
    MembersJson& Term(const char* name, const char* wordName, const tools::Answer<std::string>& answer,
                      tools::Term (*lookup)(std::string_view)) {
        if (!answer.Read()) {
            Answer(name, answer);
            return Set(wordName, nullptr);
        }
        const tools::Term term = lookup(*answer);
        Set(name, term.keyword);
        return Set(wordName, term.word);
    }
    MembersJson& Set(const char* name, nlohmann::json value) {
        members_[name] = std::move(value);
        return *this;
    }
    nlohmann::json Done() const {
        nlohmann::json members = members_;
        if (!unread_.empty()) members["unread"] = unread_;
        return members;
    }

private:
    nlohmann::json members_ = nlohmann::json::object();
    nlohmann::json unread_ = nlohmann::json::object();
};

// A level and its capacity as flagged (a capacity not read counts as unknown).
tools::Level LevelOfAnswers(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    return tools::LevelOf(*level, maxCapacity.ValueOr(-1));
}

nlohmann::json PercentJson(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read()) return nullptr;
    const auto percent = LevelOfAnswers(level, maxCapacity).percent;
    return percent ? nlohmann::json(*percent) : nlohmann::json(nullptr);
}

nlohmann::json StateJson(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read()) return nullptr;
    return std::string(LevelStateWord(LevelOfAnswers(level, maxCapacity).state));
}

// "250/500"; a level or capacity that is no count, or was not read, reads
// "?", once when neither is.
std::string LevelFigures(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    const auto figure = [](const tools::Answer<int32_t>& count) {
        return count.Read() && *count >= 0 ? std::to_string(*count) : std::string("?");
    };
    const std::string figures = figure(level) + "/" + figure(maxCapacity);
    return figures == "?/?" ? "?" : figures;
}

// The level's bar, or what stands in for a level that was not read.
std::string AnswerBar(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read()) return Padded(std::string(UnreadText(level.result())), kLevelWidth);
    return Padded(LevelBar(*level, maxCapacity.ValueOr(-1)), kLevelWidth);
}

// "low", "empty", or nothing.
std::string LevelFlag(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read()) return "";
    const tools::LevelState state = LevelOfAnswers(level, maxCapacity).state;
    return IsCount(state) ? std::string(LevelStateText(state)) : "";
}

// A column that may be empty in every row: no width then.
std::string PaddedOrNone(const std::string& text, std::size_t width) {
    return width == 0 ? text : Padded(text, width);
}

// The line of a part the printer does not report, or whose count failed.
void PrintUnreadPart(std::ostream& out, int32_t result) {
    out << "  " << UnreadText(result) << "\n";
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
    const tools::Level shown = tools::LevelOf(level, maxCapacity);
    if (!IsCount(shown.state)) return std::string(LevelStateText(shown.state));
    if (!shown.percent) return "[" + Padded(" unknown level", kBarWidth) + "]  n/a";
    const int filled = (*shown.percent * kBarWidth + 50) / 100;
    const std::string share = tools::PercentText(*shown.percent);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] " +
           std::string(4 - std::min<std::size_t>(share.size(), 4), ' ') + share;
}

namespace {

// The width of a column: at least its heading's, and wide enough for every
// entry's text and a space, so long names (IPP size names) stay aligned.
template <typename Row, typename Text>
std::size_t ColumnWidth(const std::vector<Row>& rows, Text text, std::size_t minimum) {
    std::size_t width = minimum;
    for (const auto& row : rows) {
        const std::string shown = text(row);
        if (!shown.empty()) width = std::max(width, shown.size() + 1);
    }
    return width;
}

std::string TrayName(const Tray& tray) {
    return ShownText(tray.name);
}
std::string MediaName(const Tray& tray) {
    return ShownText(tray.mediaName);
}
std::string MediaType(const Tray& tray) {
    return tools::ShownWord(tray.mediaType, tools::MediaTypeTerm);
}
std::string ColorantName(const Colorant& colorant) {
    return tools::ShownWord(colorant.name, tools::ColorantTerm);
}

std::string PageSizeText(const tools::Answer<std::string>& pageSize) {
    if (pageSize.Read() && pageSize->empty()) return "(page size unknown)";
    return ShownText(pageSize);
}

}  // namespace

void PrintTrays(std::ostream& out, const ListAnswer<Tray>& answer) {
    out << "Input trays\n";
    if (!answer.Read()) return PrintUnreadPart(out, answer.result());
    const std::vector<Tray>& trays = *answer;
    if (trays.empty()) out << "  (none)\n";
    const std::size_t nameWidth = ColumnWidth(trays, TrayName, 14);
    const std::size_t mediaWidth = ColumnWidth(trays, MediaName, 15);
    const std::size_t typeWidth = ColumnWidth(trays, MediaType, 13);
    const std::size_t figuresWidth = ColumnWidth(
        trays, [](const Tray& tray) { return LevelFigures(tray.currentLevel, tray.maxCapacity); }, 11);
    const std::size_t flagWidth = ColumnWidth(
        trays, [](const Tray& tray) { return LevelFlag(tray.currentLevel, tray.maxCapacity); }, 0);
    for (const auto& tray : trays) {
        out << "  " << Padded(std::to_string(tray.index), 3) << Padded(TrayName(tray), nameWidth)
            << AnswerBar(tray.currentLevel, tray.maxCapacity) << " "
            << PaddedOrNone(LevelFlag(tray.currentLevel, tray.maxCapacity), flagWidth)
            << Padded(LevelFigures(tray.currentLevel, tray.maxCapacity), figuresWidth)
            << Padded(MediaName(tray), mediaWidth) << Padded(MediaType(tray), typeWidth)
            << PageSizeText(tray.pageSize) << "\n";
    }
}

void PrintColorants(std::ostream& out, const ListAnswer<Colorant>& answer) {
    out << "Colorants\n";
    if (!answer.Read()) return PrintUnreadPart(out, answer.result());
    const std::vector<Colorant>& colorants = *answer;
    if (colorants.empty()) out << "  (none)\n";
    const std::size_t nameWidth = ColumnWidth(colorants, ColorantName, 14);
    const std::size_t flagWidth = ColumnWidth(
        colorants, [](const Colorant& colorant) { return LevelFlag(colorant.level, colorant.maxCapacity); },
        0);
    for (const auto& colorant : colorants) {
        out << "  " << Padded(std::to_string(colorant.index), 3) << Padded(ColorantName(colorant), nameWidth)
            << AnswerBar(colorant.level, colorant.maxCapacity) << " "
            << PaddedOrNone(LevelFlag(colorant.level, colorant.maxCapacity), flagWidth)
            << LevelFigures(colorant.level, colorant.maxCapacity) << "\n";
    }
}

void PrintFeatures(std::ostream& out, const Features& features) {
    out << "Features\n";
    for (const auto& feature : features.features) {
        out << "  " << Padded(feature.label, 22) << ShownText(feature.value) << "\n";
    }
    const auto& email = features.emailNotification;
    out << "  " << Padded("E-mail notification", 22)
        << (!email.Read() ? std::string(UnreadText(email.result()))
            : *email      ? "enabled"
                          : "off or not available")
        << "\n";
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

nlohmann::json UnreadJson(int32_t result) {
    const auto name = ResultCodeName(result);
    return {{"result", name ? nlohmann::json(*name) : nlohmann::json(nullptr)},
            {"code", ResultHex(result)},
            {"notReported", result == QUERY_RESULT_KEY_NOT_FOUND}};
}

namespace {

nlohmann::json TrayJson(const Tray& tray) {
    return MembersJson()
        .Set("index", tray.index)
        .Answer("name", tray.name)
        .Answer("currentLevel", tray.currentLevel)
        .Answer("maxCapacity", tray.maxCapacity)
        .Set("percent", PercentJson(tray.currentLevel, tray.maxCapacity))
        .Set("state", StateJson(tray.currentLevel, tray.maxCapacity))
        .Answer("mediaName", tray.mediaName)
        .Term("mediaType", "mediaTypeDisplay", tray.mediaType, tools::MediaTypeTerm)
        .Answer("pageSize", tray.pageSize)
        .Done();
}

nlohmann::json ColorantJson(const Colorant& colorant) {
    return MembersJson()
        .Set("index", colorant.index)
        .Term("name", "display", colorant.name, tools::ColorantTerm)
        .Answer("level", colorant.level)
        .Answer("maxCapacity", colorant.maxCapacity)
        .Set("percent", PercentJson(colorant.level, colorant.maxCapacity))
        .Set("state", StateJson(colorant.level, colorant.maxCapacity))
        .Done();
}

template <typename Entry, typename EntryJson>
tools::Answer<nlohmann::json> ListJson(const ListAnswer<Entry>& answer, EntryJson entryJson) {
    if (!answer.Read()) return tools::Answer<nlohmann::json>::Unread(answer.result());
    auto list = nlohmann::json::array();
    for (const auto& entry : *answer) list.push_back(entryJson(entry));
    return tools::Answer<nlohmann::json>::Of(std::move(list));
}

nlohmann::json FeaturesJson(const Features& features) {
    MembersJson members;
    for (const auto& feature : features.features) members.Answer(feature.name, feature.value);
    // A string like every feature: "Yes" (available and enabled) or "No".
    const auto& email = features.emailNotification;
    members.Answer("emailNotification", email.Read() ? tools::Answer<std::string>::Of(*email ? "Yes" : "No")
                                                     : tools::Answer<std::string>::Unread(email.result()));
    return members.Done();
}

}  // namespace

void PartsJson::AddTrays(const ListAnswer<Tray>& trays) {
    const auto list = ListJson(trays, TrayJson);
    members_["trays"] = list.ValueOr(nullptr);
    if (!list.Read()) unread_["trays"] = UnreadJson(list.result());
}

void PartsJson::AddColorants(const ListAnswer<Colorant>& colorants) {
    const auto list = ListJson(colorants, ColorantJson);
    members_["colorants"] = list.ValueOr(nullptr);
    if (!list.Read()) unread_["colorants"] = UnreadJson(list.result());
}

void PartsJson::AddFeatures(const Features& features) {
    members_["features"] = FeaturesJson(features);
}

void PartsJson::Add(const char* member, nlohmann::json value) {
    members_[member] = std::move(value);
}

nlohmann::json PartsJson::Document() const {
    nlohmann::json document = members_;
    if (!unread_.empty()) document["unread"] = unread_;
    return document;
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
    nlohmann::json versioned = document;
    if (versioned.is_object()) versioned["version"] = kJsonVersion;
    out << versioned.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace vezavodi::query
