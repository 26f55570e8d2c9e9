// Supply and tray levels as the printer reports them. Besides a count, a
// level may be -2 (the printer does not know it) or -3 (some remains, how
// much is not known); neither is a number to draw a bar from.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vezavodi::tools {

inline constexpr int32_t kLevelUnknown = -2;
inline constexpr int32_t kLevelSomeRemaining = -3;

enum class LevelState {
    kOk,             // a count (0 or more)
    kUnknown,        // -2, or any other negative value
    kSomeRemaining,  // -3
};

LevelState LevelStateOf(int32_t level);

// The share of the capacity, 0..100, when the level is a count and the
// capacity is positive.
std::optional<int> LevelPercent(int32_t level, int32_t maxCapacity);

// "ok", "unknown", "some-remaining": the word programs read (JSON).
std::string_view LevelStateWord(LevelState state);

// "unknown", "some remaining": what a person reads instead of a bar
// (empty for a count).
std::string_view LevelStateText(LevelState state);

}  // namespace vezavodi::tools
