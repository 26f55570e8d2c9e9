// The process-wide log state: the "ShowLogWindow" switch and the window.
#include "diag/log_line.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "diag/trace.h"
#include "recording_platform.h"

namespace vezavodi {
namespace {

using test::RecordingPlatform;

class LogLineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogStateForTesting(); }
    void TearDown() override { ResetLogStateForTesting(); }

    static std::string SwitchRead() {
        return std::string(platform::ConfigProfilePath()) + "|Corvane|ShowLogWindow";
    }

    RecordingPlatform platform;
};

struct SwitchCase {
    const char* value;  // null: key absent
    bool on;
};

class LogSwitchTest : public LogLineTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LogSwitchTest, OnlyOnInAnyCaseOpensTheWindow) {
    if (GetParam().value != nullptr) platform.profile["ShowLogWindow"] = GetParam().value;
    LogLine("first");
    LogLine("second");
    EXPECT_EQ(platform.profileReads, std::vector<std::string>{SwitchRead()});
    EXPECT_EQ(platform.windowsCreated, GetParam().on ? 1 : 0);
    const std::vector<std::string> shown = {"first", "second"};
    EXPECT_EQ(platform.logLines, GetParam().on ? shown : std::vector<std::string>{});
    EXPECT_EQ(LogIsDroppingLines(), !GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Values, LogSwitchTest,
                         ::testing::Values(SwitchCase{"on", true}, SwitchCase{"ON", true},
                                           SwitchCase{"On", true}, SwitchCase{"oN", true},
                                           SwitchCase{"1", false}, SwitchCase{"yes", false},
                                           SwitchCase{"off", false}, SwitchCase{"", false},
                                           SwitchCase{"on ", false}, SwitchCase{nullptr, false}));

TEST_F(LogLineTest, TheWindowHasItsTitlePlaceAndSize) {
    platform.profile["ShowLogWindow"] = "on";
    LogLine("line");
    EXPECT_STREQ(platform.windowLayout.title, "RiZo Log Window");
    EXPECT_EQ(platform.windowLayout.x, 400);
    EXPECT_EQ(platform.windowLayout.y, 50);
    EXPECT_EQ(platform.windowLayout.width, 800);
    EXPECT_EQ(platform.windowLayout.height, 420);
}

TEST_F(LogLineTest, SwitchIsReadOncePerProcess) {
    platform.profile["ShowLogWindow"] = "off";
    LogLine("dropped");
    platform.profile["ShowLogWindow"] = "on";
    LogLine("dropped too");
    EXPECT_EQ(platform.profileReads.size(), 1u);
    EXPECT_EQ(platform.windowsCreated, 0);
    EXPECT_TRUE(platform.logLines.empty());
}

TEST_F(LogLineTest, SwitchOnStaysOnWhenTheProfileChanges) {
    platform.profile["ShowLogWindow"] = "on";
    LogLine("one");
    platform.profile["ShowLogWindow"] = "off";
    LogLine("two");
    EXPECT_EQ(platform.profileReads.size(), 1u);
    EXPECT_EQ(platform.logLines, (std::vector<std::string>{"one", "two"}));
}

TEST_F(LogLineTest, NullLineChangesNothingAndReadsNoSwitch) {
    platform.profile["ShowLogWindow"] = "on";
    LogLine(nullptr);
    EXPECT_TRUE(platform.profileReads.empty());
    EXPECT_EQ(platform.windowsCreated, 0);
    EXPECT_FALSE(LogIsDroppingLines());

    LogLine("after");
    LogLine(nullptr);
    EXPECT_EQ(platform.profileReads.size(), 1u);
    EXPECT_EQ(platform.logLines, std::vector<std::string>{"after"});
}

TEST_F(LogLineTest, FailedWindowDropsTheLineAndTheNextLineTriesAgain) {
    platform.profile["ShowLogWindow"] = "on";
    platform.windowsCanBeCreated = false;
    LogLine("lost");
    LogLine("lost too");
    EXPECT_EQ(platform.windowsCreated, 0);
    EXPECT_TRUE(platform.logLines.empty());

    platform.windowsCanBeCreated = true;
    LogLine("shown");
    LogLine("shown too");
    EXPECT_EQ(platform.windowsCreated, 1);
    EXPECT_EQ(platform.logLines, (std::vector<std::string>{"shown", "shown too"}));
    EXPECT_EQ(platform.profileReads.size(), 1u);
}

TEST_F(LogLineTest, SwitchedOffRecordsCostNoProfileReadAfterTheFirstLine) {
    TraceRecord record;
    record.CallerName = "Attribute_GetNumTrays";
    record.CallLabel = "fnATTR_GetAttributeValues";
    record.Phase = kTraceBefore;
    TraceCall(record);
    record.Phase = kTraceAfter;
    TraceCall(record);
    TraceCall(record);
    EXPECT_EQ(platform.profileReads, std::vector<std::string>{SwitchRead()});
    EXPECT_TRUE(platform.logLines.empty());
    EXPECT_EQ(platform.windowsCreated, 0);
}

TEST_F(LogLineTest, TwoRecordsOfOneCallAppearInCallOrder) {
    platform.profile["ShowLogWindow"] = "on";
    TraceRecord record;
    record.CallerName = "Attribute_GetNumTrays";
    record.CallLabel = "fnATTR_GetAttributeValues";
    record.Phase = kTraceBefore;
    TraceCall(record);
    record.Phase = kTraceAfter;
    record.Result = -19;
    TraceCall(record);
    ASSERT_EQ(platform.logLines.size(), 32u);
    EXPECT_EQ(platform.logLines[0], std::string(63, '.'));
    EXPECT_EQ(platform.logLines[2], "About to call fnATTR_GetAttributeValues .");
    EXPECT_EQ(platform.logLines[16], std::string(63, '.'));
    EXPECT_EQ(platform.logLines[18], "After calling fnATTR_GetAttributeValues , return value is -19");
    EXPECT_EQ(platform.windowsCreated, 1);
}

// The recording window, created slowly: both threads are sure to want it
// before it exists.
platform::WindowHandle (*g_createWindow)(const platform::LogWindowLayout&) = nullptr;

platform::WindowHandle CreateWindowSlowly(const platform::LogWindowLayout& layout) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return g_createWindow(layout);
}

TEST_F(LogLineTest, TwoThreadsStartingAtOnceCreateOneWindow) {
    platform.profile["ShowLogWindow"] = "on";
    platform::ServiceTable slow = platform::Services();
    g_createWindow = slow.createLogWindow;
    slow.createLogWindow = CreateWindowSlowly;
    platform::ScopedServices scope(slow);
    constexpr int kLinesPerThread = 200;
    std::atomic<int> ready{0};
    auto writer = [&ready](const char* line) {
        ++ready;
        while (ready.load() < 2) {
        }
        for (int i = 0; i < kLinesPerThread; ++i) LogLine(line);
    };
    std::thread first(writer, "first");
    std::thread second(writer, "second");
    first.join();
    second.join();
    EXPECT_EQ(platform.windowsCreated, 1);
    EXPECT_EQ(platform.profileReads.size(), 1u);
    EXPECT_EQ(platform.logLines.size(), 2u * kLinesPerThread);
}

}  // namespace
}  // namespace vezavodi
