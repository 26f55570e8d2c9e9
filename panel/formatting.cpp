#include "formatting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "common/levels.h"
#include "common/result_text.h"
#include "common/time_text.h"
#include "control_ids.h"

namespace vezavodi::panel {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct KnownColor {
    std::string_view word;  // found anywhere in the lower-case name
    COLORREF color;
};
// Longer words first: "light cyan" before "cyan".
constexpr std::array<KnownColor, 14> kKnownColors = {{
    {"light cyan", RGB(120, 210, 240)},
    {"light magenta", RGB(240, 140, 200)},
    {"light black", RGB(120, 120, 120)},
    {"cyan", RGB(0, 160, 227)},
    {"magenta", RGB(214, 0, 126)},
    {"yellow", RGB(245, 205, 0)},
    {"black", RGB(30, 30, 30)},
    {"red", RGB(220, 40, 40)},
    {"green", RGB(30, 160, 70)},
    {"blue", RGB(40, 80, 200)},
    {"orange", RGB(255, 140, 0)},
    {"violet", RGB(130, 60, 180)},
    {"gold", RGB(200, 160, 40)},
    {"silver", RGB(170, 170, 180)},
}};
constexpr COLORREF kOtherColorant = RGB(150, 150, 150);

std::string FailureLine(const Failure& failure) {
    return failure.doing + " failed: " + tools::ResultName(failure.result) +
           "\r\nHint: " + tools::ResultHint(failure.result);
}

}  // namespace

std::string LevelText(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read()) return std::string(tools::UnreadText(level.result()));
    const tools::LevelState state = tools::LevelStateOf(*level);
    if (state != tools::LevelState::kOk) return std::string(tools::LevelStateText(state));
    return std::to_string(*level) + " / " + (maxCapacity.Read() ? std::to_string(*maxCapacity) : "?");
}

std::optional<int> LevelBarPosition(const tools::Answer<int32_t>& level,
                                    const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read() || !maxCapacity.Read()) return std::nullopt;
    return tools::LevelPercent(*level, *maxCapacity);
}

COLORREF ColorantColor(const std::string& name) {
    const std::string lower = Lower(name);
    for (const auto& known : kKnownColors) {
        if (lower.find(known.word) != std::string::npos) return known.color;
    }
    return kOtherColorant;
}

std::string ModifiedText(uint32_t secondsSince1970) {
    std::string text = tools::IsoUtc(secondsSince1970);  // 2023-11-14T22:13:20Z
    if (text.size() == 20) text = text.substr(0, 10) + " " + text.substr(11, 8) + " UTC";
    return text;
}

std::string ItemText(const std::string& item) {
    std::string text;
    for (const char c : item) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

std::string StatusText(const Outcome& outcome, const SYSTEMTIME& readAt) {
    std::vector<Failure> failures;
    if (outcome.applyFailure) failures.push_back(*outcome.applyFailure);
    failures.insert(failures.end(), outcome.reading.failures.begin(), outcome.reading.failures.end());
    if (failures.empty()) {
        char time[16];
        std::snprintf(time, sizeof time, "%02u:%02u:%02u", readAt.wHour, readAt.wMinute, readAt.wSecond);
        return std::string(kStatusUpToDate) + (outcome.applied ? " (saved and read at " : " (read at ") +
               time + ")";
    }
    std::string text = FailureLine(failures.front());
    if (failures.size() > 1) text += "\r\n(" + std::to_string(failures.size() - 1) + " more failed)";
    return text;
}

std::string OptionText(const tools::ColorOption& option) {
    return option.display.empty() ? option.option : option.display;
}

}  // namespace vezavodi::panel
