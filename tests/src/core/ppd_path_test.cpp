#include "core/ppd_path.h"

#include <gtest/gtest.h>

#include <string>

namespace vezavodi {
namespace {

TEST(DeriveLibraryPath, ReplacesTheLastThreeCharacters) {
    char out[kPathBufferSize];
    ASSERT_TRUE(DeriveLibraryPath("C:\\drv\\ABC.PPD", out));
    EXPECT_STREQ(out, "C:\\drv\\ABC.RPC");
    ASSERT_TRUE(DeriveLibraryPath("/x/printer.ppd", out));
    EXPECT_STREQ(out, "/x/printer.RPC");
    ASSERT_TRUE(DeriveLibraryPath("PPD", out));
    EXPECT_STREQ(out, "RPC");
}

TEST(DeriveLibraryPath, RefusesPathsThatAreTooShortOrTooLong) {
    char out[kPathBufferSize];
    EXPECT_FALSE(DeriveLibraryPath(nullptr, out));
    EXPECT_FALSE(DeriveLibraryPath("", out));
    EXPECT_FALSE(DeriveLibraryPath("ab", out));
    EXPECT_TRUE(DeriveLibraryPath(std::string(255, 'a').c_str(), out));
    EXPECT_FALSE(DeriveLibraryPath(std::string(256, 'a').c_str(), out));
}

struct BaseNameCase {
    const char* path;
    const char* expected;
};

class BaseNameTest : public ::testing::TestWithParam<BaseNameCase> {};

TEST_P(BaseNameTest, TakesTheFileNameWithoutDriveDirectoryAndExtension) {
    char out[128] = "garbage";
    ExtractBaseName(GetParam().path, out, sizeof out);
    EXPECT_STREQ(out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BaseNameTest,
    ::testing::Values(BaseNameCase{"C:\\drv\\ABC.PPD", "ABC"}, BaseNameCase{"ABC.PPD", "ABC"},
                      BaseNameCase{"C:ABC.PPD", "ABC"}, BaseNameCase{"/opt/ppd/x.y.ppd", "x.y"},
                      BaseNameCase{"mixed\\dir/name.ppd", "name"}, BaseNameCase{"C:\\dir.d\\noext", "noext"},
                      BaseNameCase{"C:\\drv\\", ""}, BaseNameCase{".ppd", ""}, BaseNameCase{"", ""}));

TEST(ExtractBaseName, CutsToTheBuffer) {
    const std::string longName = "C:\\" + std::string(300, 'n') + ".PPD";
    char out[128];
    ExtractBaseName(longName.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(127, 'n'));
}

}  // namespace
}  // namespace vezavodi
