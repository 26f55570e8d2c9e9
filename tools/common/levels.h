// Supply and tray levels as the printer reports them, and how they are
// flagged. Besides a count, a level may be -2 (the printer does not know it)
// or -3 (some remains, how much is not known); neither is a number to draw a
// bar from, and neither is flagged low or empty.
//
// The exports carry no low mark of the printer's own, so one rule flags
// every library's levels: a count of 0 is empty; a count whose share of a
// positive capacity is at most kLowPercent is low.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vezavodi::tools {

inline constexpr int32_t kLevelUnknown = -2;
inline constexpr int32_t kLevelSomeRemaining = -3;
inline constexpr int kLowPercent = 10;

enum class LevelState {
    kOk,             // a count above the low mark, or one without a capacity
    kLow,            // a count of at most kLowPercent of the capacity
    kEmpty,          // a count of 0
    kUnknown,        // -2, or any other negative value
    kSomeRemaining,  // -3
};

struct Level {
    LevelState state = LevelState::kUnknown;
    // The share of the capacity, 0..100, rounded to the nearest whole per
    // cent (412/550 is 75); a level above 0 reads at least 1, one short of
    // the capacity at most 99. None when the level is no count or the
    // capacity is not positive.
    std::optional<int> percent;
};

// `maxCapacity` is -1 (or any value below 1) when it is not known.
Level LevelOf(int32_t level, int32_t maxCapacity);

// True for the states that are a count (a bar can be drawn).
bool IsCount(LevelState state);

// "ok", "low", "empty", "unknown", "some-remaining": the word programs read
// (JSON).
std::string_view LevelStateWord(LevelState state);

// What a person reads beside a count ("low", "empty"; empty for ok), or in
// place of a level that is no count ("unknown", "some remaining").
std::string_view LevelStateText(LevelState state);

// "75%".
std::string PercentText(int percent);

}  // namespace vezavodi::tools
