// Levels flagged and rounded by one rule, and the one vocabulary of media
// types and colorants, whichever library reported them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/levels.h"
#include "common/template_items.h"
#include "common/vocabulary.h"

namespace {

using vezavodi::tools::LevelOf;
using vezavodi::tools::LevelState;

// A level with its capacity as a library reports them, where negative numbers are codes and not
// amounts. An empty percent means that no share can be worked out.
struct LevelCase {
    int32_t level, capacity;
    LevelState state;
    std::optional<int> percent;
};

TEST(Levels, FlagAndRoundEveryKindOfLevel) {
    // The low mark is tested on the rounded percent and includes 10: 52 of 500 is 10.4, rounds to
    // 10 and is low, while 11 is not. Rounding stops short of the ends: 1 of 1000 is 0.1 but reads
    // 1, and 999 of 1000 is 99.9 but reads 99. A level above its capacity reads 100. The INT32_MAX
    // rows fail if the level is multiplied by 100 in 32 bits.
    const LevelCase cases[] = {
        {412, 550, LevelState::kOk, 75},  // 74.9: rounded, not cut
        {250, 500, LevelState::kOk, 50},
        {7, 100, LevelState::kLow, 7},
        {10, 100, LevelState::kLow, 10},
        {11, 100, LevelState::kOk, 11},
        {52, 500, LevelState::kLow, 10},  // 10.4 rounds to the mark
        {0, 100, LevelState::kEmpty, 0},
        {1, 1000, LevelState::kLow, 1},    // above 0 never reads 0
        {999, 1000, LevelState::kOk, 99},  // short of full never reads 100
        {600, 500, LevelState::kOk, 100},
        {0, -2, LevelState::kEmpty, std::nullopt},
        {40, -2, LevelState::kOk, std::nullopt},  // no capacity: never low
        {-2, 100, LevelState::kUnknown, std::nullopt},
        {-3, 100, LevelState::kSomeRemaining, std::nullopt},
        {-7, 100, LevelState::kUnknown, std::nullopt},
        {INT32_MAX, INT32_MAX - 1, LevelState::kOk, 100},
        {INT32_MAX - 1, INT32_MAX, LevelState::kOk, 99},
    };
    for (const auto& c : cases) {
        const auto level = LevelOf(c.level, c.capacity);
        EXPECT_EQ(level.state, c.state) << c.level << "/" << c.capacity;
        // Compares the optionals themselves, so an empty percent matches only an empty one and
        // never 0.
        EXPECT_EQ(level.percent, c.percent) << c.level << "/" << c.capacity;
    }
}

TEST(Vocabulary, KeywordsAndWordsOfEveryLibraryMeet) {
    // The lookup is a plain function pointer, so both vocabularies run through one loop; a lookup
    // added here needs the same signature.
    struct Case {
        vezavodi::tools::Term (*lookup)(std::string_view);
        std::string reported, keyword, word;
    };
    // A term is found by its keyword or by its word, in any letter case, and "light cyan" with a
    // blank still gives the keyword light-cyan. What is not found comes back unchanged in both
    // fields, as do the empty text and a list of several colorants.
    const Case cases[] = {
        {vezavodi::tools::MediaTypeTerm, "stationery", "stationery", "Plain"},  // SNMP
        {vezavodi::tools::MediaTypeTerm, "Plain", "stationery", "Plain"},       // IPP, simulator
        {vezavodi::tools::MediaTypeTerm, "CARDSTOCK", "cardstock", "Cardstock"},
        {vezavodi::tools::MediaTypeTerm, "Vellum", "Vellum", "Vellum"},  // unknown: as reported
        {vezavodi::tools::MediaTypeTerm, "", "", ""},
        {vezavodi::tools::ColorantTerm, "cyan", "cyan", "Cyan"},
        {vezavodi::tools::ColorantTerm, "Cyan", "cyan", "Cyan"},
        {vezavodi::tools::ColorantTerm, "light cyan", "light-cyan", "Light cyan"},
        {vezavodi::tools::ColorantTerm, "Cyan/Magenta/Yellow", "Cyan/Magenta/Yellow", "Cyan/Magenta/Yellow"},
    };
    for (const auto& c : cases) {
        const auto term = c.lookup(c.reported);
        EXPECT_EQ(term.keyword, c.keyword) << c.reported;
        EXPECT_EQ(term.word, c.word) << c.reported;
    }
}

TEST(TemplateItems, IppEnumsReadAsKeywords) {
    using vezavodi::tools::ItemWithKeywords;
    // Each line is read by its own member: 4 is staple under finishings but landscape under
    // orientation-requested. Lists are turned value by value, so 4,93 becomes staple,fold-half,
    // and copies keeps its number.
    EXPECT_EQ(ItemWithKeywords("print-quality=5\nfinishings=4,93\norientation-requested=4\ncopies=2"),
              "print-quality=high\nfinishings=staple,fold-half\norientation-requested=landscape\ncopies=2");
    // Unknown numbers, other members and words stay as they are.
    EXPECT_EQ(ItemWithKeywords("finishings=4,999\nprint-quality=\nCopies=1\nsides=two-sided-long-edge"),
              "finishings=staple,999\nprint-quality=\nCopies=1\nsides=two-sided-long-edge");
    EXPECT_EQ(ItemWithKeywords(""), "");
    // A newline at the end is kept, and the cases above show that none is added.
    EXPECT_EQ(ItemWithKeywords("print-quality=5\n"), "print-quality=high\n");
}

}  // namespace
