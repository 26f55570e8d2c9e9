#include "common/levels.h"

namespace vezavodi::tools {
namespace {

// Nearest whole per cent, halves up; never 0 for a level above 0 nor 100
// for one short of the capacity, so the figure agrees with the flag.
int RoundedPercent(int64_t level, int64_t capacity) {
    if (level >= capacity) return 100;
    const int64_t percent = (level * 200 + capacity) / (capacity * 2);
    if (percent == 0 && level > 0) return 1;
    if (percent == 100) return 99;
    return static_cast<int>(percent);
}

}  // namespace

Level LevelOf(int32_t level, int32_t maxCapacity) {
    if (level < 0)
        return {level == kLevelSomeRemaining ? LevelState::kSomeRemaining : LevelState::kUnknown, {}};
    if (maxCapacity <= 0) return {level == 0 ? LevelState::kEmpty : LevelState::kOk, {}};
    const int percent = RoundedPercent(level, maxCapacity);
    if (level == 0) return {LevelState::kEmpty, percent};
    return {percent <= kLowPercent ? LevelState::kLow : LevelState::kOk, percent};
}

bool IsCount(LevelState state) {
    return state == LevelState::kOk || state == LevelState::kLow || state == LevelState::kEmpty;
}

std::string_view LevelStateWord(LevelState state) {
    switch (state) {
        case LevelState::kOk:
            return "ok";
        case LevelState::kLow:
            return "low";
        case LevelState::kEmpty:
            return "empty";
        case LevelState::kUnknown:
            return "unknown";
        case LevelState::kSomeRemaining:
            return "some-remaining";
    }
    return "unknown";
}

std::string_view LevelStateText(LevelState state) {
    switch (state) {
        case LevelState::kOk:
            return "";
        case LevelState::kLow:
            return "low";
        case LevelState::kEmpty:
            return "empty";
        case LevelState::kUnknown:
            return "unknown";
        case LevelState::kSomeRemaining:
            return "some remaining";
    }
    return "unknown";
}

std::string PercentText(int percent) {
    return std::to_string(percent) + "%";
}

}  // namespace vezavodi::tools
