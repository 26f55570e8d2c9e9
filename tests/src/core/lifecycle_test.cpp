#include <gtest/gtest.h>

#include <cstring>

#include "context_fixture.h"

namespace vezavodi {
namespace {

using test::ContextTest;
using test::RecordingPlatform;
using test::SimulatorFolder;

bool IsAllZero(const void* memory, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(memory);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

TEST_F(ContextTest, FreshContextHoldsOnlyThePpdNameAndTheBinding) {
    const QueryContext& c = context();
    EXPECT_STREQ(c.ppdName, "SAMPLE");
    EXPECT_STREQ(c.serverAddress, "");
    EXPECT_STREQ(c.deviceName, "");
    EXPECT_EQ(c.deviceIndex, 0);
    EXPECT_TRUE(IsAllZero(&c.server, sizeof c.server));
    EXPECT_TRUE(IsAllZero(&c.color, sizeof c.color));
    EXPECT_TRUE(IsAllZero(&c.local, sizeof c.local));
    EXPECT_TRUE(IsAllZero(&c.attribute, sizeof c.attribute));
    EXPECT_EQ(c.localizationOpen, 0);
    EXPECT_EQ(c.jobTemplates, nullptr);
    EXPECT_EQ(c.jobTemplateCount, 0);
    EXPECT_NE(c.libraryModule, nullptr);
    EXPECT_NE(c.entryPoints.ATTR_getEvents, nullptr);
    EXPECT_NE(c.entryPoints.LOCL_getString, nullptr);
}

TEST(Initialize, LoadsTheLibraryBesideThePpdFirst) {
    RecordingPlatform platform;
    SimulatorFolder folder;
    VEZAVODI_HANDLE handle = nullptr;
    ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    ASSERT_EQ(platform.libraryLoads.size(), 1u);
    EXPECT_EQ(platform.libraryLoads[0], folder.libraryPath());
    EXPECT_EQ(platform.debugLines, std::vector<std::string>{"VezAvodi_Initialize\n"});
    EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);
    EXPECT_EQ(platform.librariesFreed, 1);
    EXPECT_EQ(platform.debugLines.back(), "VezAvodi_Terminate\n");
}

struct LoadCase {
    const char* path;  // null: no PPD path
    bool triesDerived;
};

class LoadFailureTest : public ::testing::TestWithParam<LoadCase> {};

// Without any library at either path, initialization fails as a whole.
TEST_P(LoadFailureTest, TriesTheFallbackNextAndFailsWithoutAContext) {
    RecordingPlatform platform;
    std::string ppdPath;
    if (GetParam().path) ppdPath = GetParam().path;
    VEZAVODI_HANDLE handle = reinterpret_cast<VEZAVODI_HANDLE>(&platform);  // overwritten with null
    const char* argument = GetParam().path ? ppdPath.c_str() : nullptr;
    EXPECT_EQ(VezAvodi_Initialize(&handle, argument), QUERY_RESULT_LOAD_FAILED);
    EXPECT_EQ(handle, nullptr);
    std::vector<std::string> expected;
    if (GetParam().triesDerived) expected.push_back(std::string(ppdPath, 0, ppdPath.size() - 3) + "RPC");
    expected.push_back(platform::FallbackLibraryPath());
    EXPECT_EQ(platform.libraryLoads, expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, LoadFailureTest,
                         ::testing::Values(LoadCase{nullptr, false},
                                           LoadCase{"C:\\drv\\ABC.PPD", true},
                                           LoadCase{"/nonexistent/ABC.PPD", true},
                                           LoadCase{"AB", false}));

TEST(Initialize, PathTooLongForTheBufferGoesStraightToTheFallback) {
    RecordingPlatform platform;
    const std::string longPath = std::string(300, 'p') + ".PPD";
    VEZAVODI_HANDLE handle = nullptr;
    const int32_t result = VezAvodi_Initialize(&handle, longPath.c_str());
    ASSERT_EQ(platform.libraryLoads, std::vector<std::string>{platform::FallbackLibraryPath()});
    if (result == QUERY_RESULT_OK) VezAvodi_Terminate(&handle);
}

TEST(Initialize, LibraryLackingOneEntryPointYieldsNoContext) {
    RecordingPlatform platform;
    SimulatorFolder folder("PARTIAL", test::IncompleteSimulatorLibraryName());
    VEZAVODI_HANDLE handle = nullptr;
    EXPECT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(platform.librariesFreed, 1);
}

TEST(Initialize, NullHandleAddressIsRefusedWithoutLoading) {
    RecordingPlatform platform;
    EXPECT_EQ(VezAvodi_Initialize(nullptr, nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_TRUE(platform.libraryLoads.empty());
    EXPECT_EQ(platform.debugLines, std::vector<std::string>{"VezAvodi_Initialize\n"});
}

TEST(Initialize, ContextMemoryFailureReportsNoMemory) {
    RecordingPlatform platform;
    platform.allocationFails = true;
    SimulatorFolder folder;
    VEZAVODI_HANDLE handle = reinterpret_cast<VEZAVODI_HANDLE>(&platform);
    EXPECT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_NO_MEMORY);
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(platform.libraryLoads.empty());
}

TEST(Terminate, NullHandleIsRefused) {
    RecordingPlatform platform;
    VEZAVODI_HANDLE none = nullptr;
    EXPECT_EQ(VezAvodi_Terminate(nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(VezAvodi_Terminate(&none), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(platform.debugLines.size(), 2u);
    EXPECT_EQ(platform.librariesFreed, 0);
}

}  // namespace
}  // namespace vezavodi
