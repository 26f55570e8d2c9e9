#include "core/result_mapping.h"

#include <gtest/gtest.h>

#include "recording_platform.h"

namespace vezavodi {
namespace {

using test::RecordingPlatform;

TEST(ResultTables, MappedCodeIsBasePlusRowPosition) {
    for (std::size_t i = 0; i < kLibraryResults.size(); ++i) {
        EXPECT_EQ(kLibraryResults[i].mapped, 0x90000001u + i) << kLibraryResults[i].name;
    }
    for (std::size_t i = 0; i < kColorDefaultsResults.size(); ++i) {
        EXPECT_EQ(kColorDefaultsResults[i].code, static_cast<int32_t>(i + 1));
        EXPECT_EQ(kColorDefaultsResults[i].mapped, 0xA0000001u + i);
    }
}

// The public names (vezavodi_results.h) are made from the same rows: every
// value the library maps to is named by its row, and every library code too.
TEST(ResultTables, PublicNamesNameEveryMappedResultAndLibraryCode) {
    for (const ResultRow& row : kLibraryResults) {
        ASSERT_NE(VezAvodi_ResultName(static_cast<int32_t>(row.mapped)), nullptr) << row.name;
        EXPECT_EQ(VezAvodi_ResultName(static_cast<int32_t>(row.mapped)), row.name);
        EXPECT_EQ(VezAvodi_LibraryCodeName(row.code), row.name);
    }
    for (const ResultRow& row : kColorDefaultsResults) {
        EXPECT_EQ(VezAvodi_ResultName(static_cast<int32_t>(row.mapped)), row.name);
    }
    EXPECT_STREQ(VezAvodi_ResultName(QUERY_RESULT_LOAD_FAILED), "QUERY_RESULT_LOAD_FAILED");
    EXPECT_EQ(QUERY_RESULT_HOST_NOT_FOUND, QUERY_RESULT_CORVANE_RESULT_HOST_NOT_FOUND);
    EXPECT_EQ(QUERY_RESULT_MALFORMED_ATTRIBUTES, QUERY_RESULT_CORVANE_RESULT_MALFORMED_ATTRIBUTES);
    EXPECT_EQ(CORVANE_RESULT_LOCL_UNSUPPORTED, corvane::kLocalizationUnsupported);
    EXPECT_EQ(VezAvodi_ResultName(0x90000025), nullptr);
    EXPECT_EQ(VezAvodi_ResultName(-4), nullptr);
    EXPECT_EQ(VezAvodi_LibraryCodeName(-4), nullptr);
}

// The codes our libraries add are named as library codes, never as mapped
// results, and no table VEZAVODI maps holds them.
TEST(ResultTables, AddedLibraryCodesAreNamedButNeverMapped) {
    for (const corvane::ResultCode& added : corvane::kAddedLibraryCodes) {
        EXPECT_EQ(VezAvodi_LibraryCodeName(added.code), added.name);
        EXPECT_EQ(VezAvodi_ResultName(added.code), nullptr) << added.name;
        EXPECT_FALSE(FindResultRow(1, added.code)) << added.name;
        EXPECT_FALSE(FindResultRow(2, added.code)) << added.name;
    }
    EXPECT_EQ(CORVANE_RESULT_CERTIFICATE_CHANGED, -104);
    EXPECT_EQ(corvane::kCertificateChanged, -104);
}

struct MapCase {
    int32_t kind;
    int32_t code;
    uint32_t expected;
    const char* boxText;  // null: no box and no profile read
};

class MapResultTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapResultTest, MapsAndAnnouncesWithCaption) {
    const MapCase& c = GetParam();
    RecordingPlatform platform;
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

INSTANTIATE_TEST_SUITE_P(
    Tables, MapResultTest,
    ::testing::Values(MapCase{1, -19, 0x90000013, "CORVANE_RESULT_VALUE_NOT_FOUND"},
                      MapCase{1, -8, 0x90000008, "CORVANE_RESULT_HOST_UNREACHABL"},
                      MapCase{1, -103, 0x90000024, "CORVANE_RESULT_CANCELED"},
                      MapCase{1, -104, static_cast<uint32_t>(-104), "New Corvane Error Code"},
                      MapCase{1, -4, static_cast<uint32_t>(-4), "New Corvane Error Code"},
                      MapCase{1, 5, 5u, "New Corvane Error Code"},
                      MapCase{1, 0, 0x90000001, "CORVANE_RESULT_OK"},
                      MapCase{2, 3, 0xA0000003, "COLOR_DEFAULT_INVALID_VALUE"},
                      MapCase{2, 9, 0xA0000009, "COLOR_DEFAULT_INTERNAL_ERROR"},
                      MapCase{2, -1, static_cast<uint32_t>(-1), "New Corvane Error Code"},
                      MapCase{2, 10, 10u, "New Corvane Error Code"},
                      MapCase{0, -19, static_cast<uint32_t>(-19), nullptr}, MapCase{3, 3, 3u, nullptr}));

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
    ASSERT_EQ(platform.profileReads.size(), 1u);
    EXPECT_EQ(platform.profileReads[0], std::string(platform::ConfigProfilePath()) + "|Corvane|ErrorEnabled");
}

INSTANTIATE_TEST_SUITE_P(Values, ErrorSwitchTest,
                         ::testing::Values(SwitchCase{"on", true}, SwitchCase{"ON", true},
                                           SwitchCase{"On", true}, SwitchCase{"oN", true},
                                           SwitchCase{"1", false}, SwitchCase{"yes", false},
                                           SwitchCase{"true", false}, SwitchCase{"Off", false},
                                           SwitchCase{"on ", false}, SwitchCase{nullptr, false}));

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
