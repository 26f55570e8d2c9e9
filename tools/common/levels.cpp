/*
 * Sorts raw levels into states, then turns them into a percentage or into words for programs and
 * people.
 */
#include "common/levels.h"

#include <algorithm>

namespace vezavodi::tools {

LevelState LevelStateOf(int32_t level) {
    if (level >= 0) return LevelState::kOk;
    return level == kLevelSomeRemaining ? LevelState::kSomeRemaining : LevelState::kUnknown;
}

std::optional<int> LevelPercent(int32_t level, int32_t maxCapacity) {
    if (level < 0 || maxCapacity <= 0) return std::nullopt;
    // Multiplies in 64 bits, since a level above 21,474,836 times 100 overflows 32. The division
    // rounds down, so 1 of 3 gives 33, and 120 of 100 is capped at 100.
    const int64_t percent = int64_t{level} * 100 / maxCapacity;
    return static_cast<int>(std::min<int64_t>(percent, 100));
}

std::string_view LevelStateWord(LevelState state) {
    switch (state) {
        case LevelState::kOk:
            return "ok";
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
        case LevelState::kUnknown:
            return "unknown";
        case LevelState::kSomeRemaining:
            return "some remaining";
    }
    return "unknown";
}

}  // namespace vezavodi::tools
