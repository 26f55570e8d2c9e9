#include "platform/profile_format.h"

#include <gtest/gtest.h>

namespace vezavodi::platform {
namespace {

constexpr const char* kProfile =
    "; comment line\r\n"
    "[Other]\r\n"
    "ShowLogWindow=wrong section\r\n"
    "  [ corvane ]  \r\n"
    "  showlogwindow   =   On  \r\n"
    "ErrorEnabled=\"on\"\r\n"
    "Quoted='single'\n"
    "Half=\"open\n"
    "Empty=\n"
    "ShowLogWindow=second entry\n"
    "[Corvane]\n"
    "Late=ignored\n";

struct LookupCase {
    const char* section;
    const char* key;
    const char* expected;  // null: not found
};

class ProfileLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ProfileLookupTest, FollowsTheProfileConventions) {
    const auto value = FindProfileValue(kProfile, GetParam().section, GetParam().key);
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(value.has_value());
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLookupTest,
    ::testing::Values(LookupCase{"Corvane", "ShowLogWindow", "On"},
                      LookupCase{"CORVANE", "SHOWLOGWINDOW", "On"},
                      LookupCase{"Corvane", "ErrorEnabled", "on"}, LookupCase{"Corvane", "Quoted", "single"},
                      LookupCase{"Corvane", "Half", "\"open"}, LookupCase{"Corvane", "Empty", ""},
                      LookupCase{"Corvane", "Late", nullptr}, LookupCase{"Corvane", "Missing", nullptr},
                      LookupCase{"Other", "ShowLogWindow", "wrong section"},
                      LookupCase{"Absent", "ShowLogWindow", nullptr}));

TEST(ProfileLookup, EmptyTextHasNothing) {
    EXPECT_FALSE(FindProfileValue("", "Corvane", "ErrorEnabled").has_value());
}

TEST(CopyProfileValue, CutsToSizeMinusOne) {
    char out[4] = {'x', 'x', 'x', 'x'};
    CopyProfileValue("abcdef", out, sizeof out);
    EXPECT_STREQ(out, "abc");
    CopyProfileValue("abcdef", out, 0);  // no room: nothing written
    EXPECT_STREQ(out, "abc");
}

}  // namespace
}  // namespace vezavodi::platform
