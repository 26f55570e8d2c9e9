#include "render.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "common/levels.h"
#include "common/time_text.h"

namespace vezavodi::query {
namespace {

constexpr int kBarWidth = 20;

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

nlohmann::json PercentJson(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read() || !maxCapacity.Read()) return nullptr;
    const auto percent = LevelPercent(*level, *maxCapacity);
    return percent ? nlohmann::json(*percent) : nlohmann::json(nullptr);
}

nlohmann::json StateJson(const tools::Answer<int32_t>& level) {
    if (!level.Read()) return nullptr;
    return std::string(LevelStateWord(LevelStateOf(*level)));
}

// "250/500"; a level or capacity that is no count, or was not read, reads "?".
std::string LevelFigures(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    const auto figure = [](const tools::Answer<int32_t>& count) {
        return count.Read() && *count >= 0 ? std::to_string(*count) : std::string("?");
    };
    return figure(level) + "/" + figure(maxCapacity);
}

// The level's bar, or what stands in for a level that was not read.
std::string AnswerBar(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read()) return Padded(std::string(UnreadText(level.result())), kBarWidth + 7);
    return LevelBar(*level, maxCapacity.ValueOr(-1));
}

// The line of a part the printer does not report, or whose count failed.
void PrintUnreadPart(std::ostream& out, int32_t result) {
    out << "  " << UnreadText(result) << "\n";
}

// Continuation lines of a multi-line text, each indented by `indent`.
std::string IndentedLines(const std::string& text, const std::string& indent) {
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
    if (state != LevelState::kOk) return Padded(std::string(LevelStateText(state)), kBarWidth + 7);
    const auto percent = LevelPercent(level, maxCapacity);
    if (!percent) return "[" + Padded(" unknown level", kBarWidth) + "]  n/a";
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
    for (const auto& row : rows) width = std::max(width, ShownText(row.*field).size() + 1);
    return width;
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
    const std::size_t nameWidth = ColumnWidth(trays, &Tray::name, 14);
    const std::size_t mediaWidth = ColumnWidth(trays, &Tray::mediaName, 15);
    const std::size_t typeWidth = ColumnWidth(trays, &Tray::mediaType, 13);
    for (const auto& tray : trays) {
        out << "  " << Padded(std::to_string(tray.index), 3) << Padded(ShownText(tray.name), nameWidth)
            << AnswerBar(tray.currentLevel, tray.maxCapacity) << "  "
            << Padded(LevelFigures(tray.currentLevel, tray.maxCapacity), 11)
            << Padded(ShownText(tray.mediaName), mediaWidth) << Padded(ShownText(tray.mediaType), typeWidth)
            << PageSizeText(tray.pageSize) << "\n";
    }
}

void PrintColorants(std::ostream& out, const ListAnswer<Colorant>& answer) {
    out << "Colorants\n";
    if (!answer.Read()) return PrintUnreadPart(out, answer.result());
    const std::vector<Colorant>& colorants = *answer;
    if (colorants.empty()) out << "  (none)\n";
    const std::size_t nameWidth = ColumnWidth(colorants, &Colorant::name, 14);
    for (const auto& colorant : colorants) {
        out << "  " << Padded(std::to_string(colorant.index), 3)
            << Padded(ShownText(colorant.name), nameWidth) << AnswerBar(colorant.level, colorant.maxCapacity)
            << "  " << LevelFigures(colorant.level, colorant.maxCapacity) << "\n";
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
        const auto item = static_cast<std::size_t>(entry.index);
        if (item < templates.items.size() && !templates.items[item].empty())
            out << itemIndent << IndentedLines(templates.items[item], itemIndent) << "\n";
    }
    if (templates.items.size() <= templates.templates.size()) return;
    out << "Template items without a template\n";
    for (std::size_t i = templates.templates.size(); i < templates.items.size(); ++i) {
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
        .Set("state", StateJson(tray.currentLevel))
        .Answer("mediaName", tray.mediaName)
        .Answer("mediaType", tray.mediaType)
        .Answer("pageSize", tray.pageSize)
        .Done();
}

nlohmann::json ColorantJson(const Colorant& colorant) {
    return MembersJson()
        .Set("index", colorant.index)
        .Answer("name", colorant.name)
        .Answer("level", colorant.level)
        .Answer("maxCapacity", colorant.maxCapacity)
        .Set("percent", PercentJson(colorant.level, colorant.maxCapacity))
        .Set("state", StateJson(colorant.level))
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
    members.Answer("emailNotification", features.emailNotification);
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
    return {{"templates", list}, {"items", templates.items}};
}

void PrintJson(std::ostream& out, const nlohmann::json& document) {
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace vezavodi::query
