// The simulator's call recording switch: off, calls are still answered (and
// scripts still apply) but nothing is added to the recorded calls. On, only
// the newest calls are kept.
#include <gtest/gtest.h>

#include "simulator_control.h"
#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

// Gives each test a connected handle with an open attribute session and an empty call list, so the
// counts in a test come from its own queries and not from the setup.
class CallRecordingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(VezAvodi_Initialize(&handle_, folder_.ppdPath().c_str()), QUERY_RESULT_OK);
        ASSERT_EQ(VezAvodi_Connect(&handle_, "localhost", nullptr), QUERY_RESULT_OK);
        ASSERT_EQ(Attribute_OpenSession(&handle_, nullptr, nullptr), QUERY_RESULT_OK);
        sim_.ClearCalls();
    }
    void TearDown() override {
        // Recording is a switch in the simulator, so it is set back before the handle goes. The
        // handle is null when initializing failed, and then there is nothing to terminate.
        sim_.Reset();
        if (handle_ != nullptr) VezAvodi_Terminate(&handle_);
    }

    // Declared before sim_, which is built from its library path and, as members are destroyed in
    // reverse, goes away first.
    SimulatorFolder folder_{"RECORDING"};
    SimulatorControl sim_{folder_.libraryPath()};
    VEZAVODI_HANDLE handle_ = nullptr;
};

TEST_F(CallRecordingEndToEnd, OffAnswersWithoutRecordingAndOnRecordsAgain) {
    sim_.SetCallRecording(false);
    int32_t trays = 0;
    EXPECT_EQ(Attribute_GetNumTrays(&handle_, &trays), QUERY_RESULT_OK);
    EXPECT_EQ(trays, 2);
    EXPECT_TRUE(sim_.Calls().empty());

    sim_.SetCallRecording(true);
    EXPECT_EQ(Attribute_GetNumTrays(&handle_, &trays), QUERY_RESULT_OK);
    ASSERT_EQ(sim_.Calls().size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means "begins with".
    EXPECT_EQ(sim_.Calls()[0].rfind("ATTR_getAttributeValues(", 0), 0u);
}

TEST_F(CallRecordingEndToEnd, ScriptsStillAnswerWhileNotRecording) {
    sim_.SetCallRecording(false);
    // The script answers one call: the first query fails and turns trays from -1 to 0, the second
    // gets the usual 2 again.
    sim_.ScriptResultFor("ATTR_getAttributeValues", "vidInputNumOfTrays", -18);
    int32_t trays = -1;
    EXPECT_EQ(Attribute_GetNumTrays(&handle_, &trays), QUERY_RESULT_KEY_NOT_FOUND);
    EXPECT_EQ(trays, 0);
    EXPECT_EQ(Attribute_GetNumTrays(&handle_, &trays), QUERY_RESULT_OK);
    EXPECT_EQ(trays, 2);
    EXPECT_TRUE(sim_.Calls().empty());
}

TEST_F(CallRecordingEndToEnd, ResetSwitchesRecordingBackOn) {
    sim_.SetCallRecording(false);
    sim_.Reset();
    int32_t trays = 0;
    EXPECT_EQ(Attribute_GetNumTrays(&handle_, &trays), QUERY_RESULT_OK);
    // One recorded call proves the switch is on again, since the query came after Reset.
    EXPECT_EQ(sim_.CallsOf("ATTR_getAttributeValues").size(), 1u);
}

TEST_F(CallRecordingEndToEnd, KeepsOnlyTheNewestCallsSoALongRunStaysBounded) {
    constexpr std::size_t kKept = 16384;
    int32_t count = 0;
    // Makes 16386 tray queries, and one colorant query follows. With one recorded call for each,
    // the list would reach 16387, so the three oldest must drop out: a tray query stays in front
    // and the colorant query comes last.
    for (std::size_t i = 0; i < kKept + 2; ++i)
        ASSERT_EQ(Attribute_GetNumTrays(&handle_, &count), QUERY_RESULT_OK);
    ASSERT_EQ(Attribute_GetNumColors(&handle_, &count), QUERY_RESULT_OK);
    const auto calls = sim_.Calls();
    ASSERT_EQ(calls.size(), kKept);
    EXPECT_NE(calls.front().find("\"vidInputNumOfTrays\""), std::string::npos);
    EXPECT_NE(calls.back().find("\"vidMarkerColorantNumOfColorants\""), std::string::npos);
}

}  // namespace
}  // namespace vezavodi::test
