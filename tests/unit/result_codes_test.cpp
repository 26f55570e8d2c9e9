/*
 * Checks how a library's result code becomes the code callers see, and when that mapping raises an
 * error box. The first test ties each mapped code to its row in the two tables, which lets the
 * parameterized cases below use literal numbers. Tests that call MapResult build a
 * RecordingPlatform first, which supplies the profile values and records the boxes and profile
 * reads the call causes.
 */
#include <gtest/gtest.h>

#include "recording_platform.h"
#include "result_codes.h"

namespace vezavodi {
namespace {

using test::RecordingPlatform;

TEST(ResultTables, MappedCodeIsBasePlusRowPosition) {
    for (std::size_t i = 0; i < kLibraryResults.size(); ++i) {
        // Position decides, not the library's code: -103 gives 0x90000024 because it sits in row
        // 35, and 0x90000001 + 35 = 0x90000024.
        EXPECT_EQ(kLibraryResults[i].mapped, 0x90000001u + i) << kLibraryResults[i].name;
    }
    for (std::size_t i = 0; i < kColorDefaultsResults.size(); ++i) {
        // Codes here run from 1 without gaps, so code 3 is row 2 and maps to 0xA0000003.
        EXPECT_EQ(kColorDefaultsResults[i].code, static_cast<int32_t>(i + 1));
        EXPECT_EQ(kColorDefaultsResults[i].mapped, 0xA0000001u + i);
    }
}

struct MapCase {
    // 1 selects the library table and 2 the color defaults table; 0 and 3 stand for kinds without
    // a table.
    int32_t kind;
    int32_t code;
    uint32_t expected;
    const char* boxText;  // null: no box and no profile read
};

class MapResultTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapResultTest, MapsAndAnnouncesWithCaption) {
    const MapCase& c = GetParam();
    RecordingPlatform platform;
    // Boxes are enabled in every case, so a missing box comes from the kind and not from the
    // switch.
    platform.profile["ErrorEnabled"] = "on";
    EXPECT_EQ(static_cast<uint32_t>(MapResult(c.kind, c.code, "the caption")), c.expected);
    if (c.boxText == nullptr) {
        EXPECT_TRUE(platform.errorBoxes.empty());
        EXPECT_TRUE(platform.profileReads.empty());
    } else {
        ASSERT_EQ(platform.errorBoxes.size(), 1u);
        EXPECT_EQ(platform.errorBoxes[0].first, c.boxText);
        EXPECT_EQ(platform.errorBoxes[0].second, "the caption");
    }
}

// A code its table lacks comes back unchanged but still raises a box with the generic text; a kind
// without a table returns the code silently.
INSTANTIATE_TEST_SUITE_P(
    Tables, MapResultTest,
    ::testing::Values(MapCase{1, -19, 0x90000013, "CORVANE_RESULT_VALUE_NOT_FOUND"},
                      MapCase{1, -8, 0x90000008, "CORVANE_RESULT_HOST_UNREACHABL"},
                      MapCase{1, -103, 0x90000024, "CORVANE_RESULT_CANCELED"},
                      MapCase{1, -4, static_cast<uint32_t>(-4), "New Corvane Error Code"},
                      MapCase{1, 5, 5u, "New Corvane Error Code"},
                      MapCase{1, 0, 0x90000001, "CORVANE_RESULT_OK"},
                      MapCase{2, 3, 0xA0000003, "COLOR_DEFAULT_INVALID_VALUE"},
                      MapCase{2, 9, 0xA0000009, "COLOR_DEFAULT_INTERNAL_ERROR"},
                      MapCase{2, -1, static_cast<uint32_t>(-1), "New Corvane Error Code"},
                      MapCase{2, 10, 10u, "New Corvane Error Code"},
                      MapCase{0, -19, static_cast<uint32_t>(-19), nullptr},
                      MapCase{3, 3, 3u, nullptr}));

struct SwitchCase {
    const char* value;  // null: key absent
    bool boxShown;
};

class ErrorSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ErrorSwitchTest, OnlyOnInAnyCaseShowsTheBoxAndResultNeverChanges) {
    RecordingPlatform platform;
    if (GetParam().value != nullptr) platform.profile["ErrorEnabled"] = GetParam().value;
    EXPECT_EQ(MapResult(1, -12, "fnX"), static_cast<int32_t>(0x9000000C));
    EXPECT_EQ(platform.errorBoxes.size(), GetParam().boxShown ? 1u : 0u);
    // The switch is read once even when no box follows.
    ASSERT_EQ(platform.profileReads.size(), 1u);
    EXPECT_EQ(platform.profileReads[0],
              std::string(platform::ConfigProfilePath()) + "|Corvane|ErrorEnabled");
}

// The whole value must match apart from case, so "on " with its trailing space counts as off.
INSTANTIATE_TEST_SUITE_P(Values, ErrorSwitchTest,
                         ::testing::Values(SwitchCase{"on", true}, SwitchCase{"ON", true},
                                           SwitchCase{"On", true}, SwitchCase{"oN", true},
                                           SwitchCase{"1", false}, SwitchCase{"yes", false},
                                           SwitchCase{"true", false}, SwitchCase{"Off", false},
                                           SwitchCase{"on ", false}, SwitchCase{nullptr, false}));

// The first call finds no key and shows nothing; a cached answer would keep the second box from
// appearing.
TEST(ErrorSwitch, IsReadAgainAtEveryBox) {
    RecordingPlatform platform;
    MapResult(1, -1, "first");
    platform.profile["ErrorEnabled"] = "on";
    MapResult(1, -1, "second");
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0].second, "second");
    EXPECT_EQ(platform.profileReads.size(), 2u);
}

}  // namespace
}  // namespace vezavodi
