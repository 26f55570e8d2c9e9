#include "formatting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "common/failure_kind.h"
#include "common/levels.h"
#include "common/result_text.h"
#include "common/time_text.h"
#include "control_ids.h"

namespace vezavodi::panel {
namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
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

// What failed and what to do about it, in the words of its kind of failure
// (vezavodi-query's hint); the result's name after them, for a report.
std::string FailureLine(const Failure& failure, const tools::HintContext& hints) {
    std::string doing = failure.doing;
    if (!doing.empty()) doing[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(doing[0])));
    return doing + " failed: " + tools::FailureHint(failure.result, failure.stage, hints) + "\r\n(" +
           tools::ResultName(failure.result);
}

}  // namespace

std::string LevelText(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read()) return std::string(tools::UnreadText(level.result()));
    const tools::Level shown = tools::LevelOf(*level, maxCapacity.ValueOr(-1));
    const std::string flag(tools::LevelStateText(shown.state));
    if (!tools::IsCount(shown.state)) return flag;
    std::string text = std::to_string(*level) + " / " +
                       (maxCapacity.Read() && *maxCapacity >= 0 ? std::to_string(*maxCapacity) : "?");
    if (shown.percent) text += " (" + tools::PercentText(*shown.percent) + ")";
    return flag.empty() ? text : text + " " + flag;
}

std::optional<int> LevelBarPosition(const tools::Answer<int32_t>& level,
                                    const tools::Answer<int32_t>& maxCapacity) {
    if (!level.Read()) return std::nullopt;
    return tools::LevelOf(*level, maxCapacity.ValueOr(-1)).percent;
}

COLORREF ColorantColor(const std::string& name) {
    const std::string lower = Lower(name);
    // The first table entry found wins, so the order decides for names holding two words: "Blue
    // Black" gets black's color, as black stands before blue.
    for (const auto& known : kKnownColors) {
        if (lower.find(known.word) != std::string::npos) return known.color;
    }
    return kOtherColorant;
}

std::string ModifiedText(uint32_t secondsSince1970) {
    // FILETIME counts 100 ns from 1601-01-01.
    constexpr uint64_t kTicksPerSecond = 10000000;
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600;
    const uint64_t ticks = (secondsSince1970 + kSecondsFrom1601To1970) * kTicksPerSecond;
    const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utcTime{}, local{};
    if (!FileTimeToSystemTime(&utc, &utcTime) || !SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &local))
        return tools::IsoUtc(secondsSince1970);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay,
                  local.wHour, local.wMinute, local.wSecond);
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
        std::string text = std::string(kStatusUpToDate) +
                           (outcome.applied ? " (saved and read at " : " (read at ") + time + ")";
        if (outcome.reading.localeNote) text += "\r\nNote: " + *outcome.reading.localeNote;
        return text;
    }
    std::string text = FailureLine(failures.front(), outcome.hints);
    if (failures.size() > 1) text += "; " + std::to_string(failures.size() - 1) + " more failed";
    return text + ")";
}

std::string OptionText(const tools::ColorOption& option) {
    return option.display.empty() ? option.option : option.display;
}

}  // namespace vezavodi::panel
