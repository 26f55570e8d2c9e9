/*
 * Checks how VezAvodi_Connect fills the context and what a failure leaves in it. Connect validates
 * its arguments, opens the server connection, stores the address and then, if the caller named no
 * device, takes the first name from the library's device list. A failing stage keeps what earlier
 * ones stored, so a refused connection leaves both fields empty while a failed list leaves the
 * address set. Disconnect ends the connection but keeps the stored fields.
 */
#include <gtest/gtest.h>

#include "context_fixture.h"

namespace vezavodi {
namespace {

using test::ContextTest;
using ConnectTest = ContextTest;

TEST_F(ConnectTest, PassesTheFixedArgumentsAndTakesTheFirstListedDevice) {
    ASSERT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), QUERY_RESULT_OK);
    const auto connects = sim.CallsOf("INIT_connectToNonStandardServer");
    ASSERT_EQ(connects.size(), 1u);
    // Of these arguments just the address comes from the caller; the others shown are fixed.
    EXPECT_NE(connects[0].find("(\"localhost\", null, null, 8021, 2, 5, @"), std::string::npos)
        << connects[0];
    EXPECT_EQ(sim.CallsOf("DEV_getPrettyDeviceNameList").size(), 1u);
    EXPECT_STREQ(context().serverAddress, "localhost");
    EXPECT_STREQ(context().deviceName, "ProductionColor 9000");
    EXPECT_EQ(context().deviceIndex, 0);
    // The list was allocated by the library and must be handed back, so the device name has to be
    // copied into the context first.
    EXPECT_EQ(sim.LiveAllocations(), 0) << "device list not released";
    EXPECT_EQ(sim.FreeErrors(), 0);
    EXPECT_EQ(platform.debugLines, std::vector<std::string>{"VezAvodi_Connect\n"});
}

TEST_F(ConnectTest, ExplicitDeviceNameNeverAsksForTheDeviceList) {
    ASSERT_EQ(VezAvodi_Connect(&handle, "127.0.0.1", "MyDevice"), QUERY_RESULT_OK);
    EXPECT_TRUE(sim.CallsOf("DEV_getPrettyDeviceNameList").empty());
    EXPECT_STREQ(context().deviceName, "MyDevice");
    EXPECT_EQ(context().deviceIndex, 0);
}

class ZidDeviceTest : public ContextTest, public ::testing::WithParamInterface<const char*> {};

// The comparison ignores case, and the context gets the replacement name, not the spelling the
// library gave.
TEST_P(ZidDeviceTest, FirstDeviceZidInAnyCaseBecomesZu12) {
    sim.SetDeviceNames({GetParam(), "Second"});
    ASSERT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), QUERY_RESULT_OK);
    EXPECT_STREQ(context().deviceName, "ZU12");
    EXPECT_EQ(sim.LiveAllocations(), 0);
}

INSTANTIATE_TEST_SUITE_P(Spellings, ZidDeviceTest, ::testing::Values("ZID", "zid", "ZiD"));

TEST_F(ConnectTest, RefusedConnectionIsMappedAndChangesNothing) {
    platform.profile["ErrorEnabled"] = "on";
    sim.ScriptResult("INIT_connectToNonStandardServer", -9);
    EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", "Dev"), static_cast<int32_t>(0x90000009));
    EXPECT_STREQ(context().serverAddress, "");
    EXPECT_STREQ(context().deviceName, "");
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0],
              std::make_pair(std::string("CORVANE_RESULT_CONNECTION_FAIL"),
                             std::string("fnINIT_connectToNonStandardServer")));
}

TEST_F(ConnectTest, UnknownServerAndUnmappedCodes) {
    EXPECT_EQ(VezAvodi_Connect(&handle, "printer.invalid", nullptr), QUERY_RESULT_HOST_NOT_FOUND);
    // The scripted code overrides a connection that would otherwise succeed. -50 has no mapping,
    // so it is returned as it is.
    sim.ScriptResult("INIT_connectToNonStandardServer", -50);
    EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), -50);
}

// A caller that gets this error still has an open connection and has to disconnect, because the
// export does not close it by itself.
TEST_F(ConnectTest, DeviceListFailureLeavesTheConnectionAndAddress) {
    sim.ScriptResult("DEV_getPrettyDeviceNameList", -3);
    EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), static_cast<int32_t>(0x90000004));
    EXPECT_STREQ(context().serverAddress, "localhost");
    EXPECT_STREQ(context().deviceName, "");
    EXPECT_TRUE(sim.CallsOf("INIT_disconnectFromServer").empty());
    EXPECT_EQ(VezAvodi_Disconnect(&handle), QUERY_RESULT_OK) << "the connection stayed open";
}

TEST_F(ConnectTest, EmptyDeviceListIsReportedAsItemNotFound) {
    platform.profile["ErrorEnabled"] = "on";
    sim.SetDeviceNames({});
    // The library call itself succeeds here; it is the export that turns the empty list into an
    // error.
    EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), static_cast<int32_t>(0x9000000F));
    EXPECT_STREQ(context().deviceName, "");
    EXPECT_EQ(sim.LiveAllocations(), 0);
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0].second, "fnDEV_GetDeviceNames");
}

// A name of 500 characters from the server is shortened to 127, whereas a caller's own name of 128
// is refused in BadArgumentsAreRefusedBeforeTheLibrary.
TEST_F(ConnectTest, LongDeviceNameFromTheServerIsCutTo127) {
    const std::string longName(500, 'd');
    sim.SetDeviceNames({longName.c_str()});
    ASSERT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), QUERY_RESULT_OK);
    EXPECT_EQ(std::string(context().deviceName), std::string(127, 'd'));
}

TEST_F(ConnectTest, SecondConnectOverwritesAddressAndDevice) {
    Connect();
    ASSERT_EQ(VezAvodi_Connect(&handle, "127.0.0.1", "Other"), QUERY_RESULT_OK);
    EXPECT_STREQ(context().serverAddress, "127.0.0.1");
    EXPECT_STREQ(context().deviceName, "Other");
}

TEST_F(ConnectTest, BadArgumentsAreRefusedBeforeTheLibrary) {
    const std::string tooLong(128, 'a');
    VEZAVODI_HANDLE none = nullptr;
    EXPECT_EQ(VezAvodi_Connect(nullptr, "localhost", nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(VezAvodi_Connect(&none, "localhost", nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(VezAvodi_Connect(&handle, nullptr, nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(VezAvodi_Connect(&handle, tooLong.c_str(), nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", tooLong.c_str()), QUERY_RESULT_BAD_PARAM);
    EXPECT_TRUE(sim.Calls().empty());
    EXPECT_EQ(platform.debugLines.size(), 5u);
}

TEST_F(ConnectTest, DisconnectKeepsTheStoredFieldsAndMapsFailures) {
    Connect();
    // The scripted -12 is used up by the first disconnect, so the second one succeeds.
    sim.ScriptResult("INIT_disconnectFromServer", -12);
    EXPECT_EQ(VezAvodi_Disconnect(&handle), static_cast<int32_t>(0x9000000C));
    EXPECT_EQ(VezAvodi_Disconnect(&handle), QUERY_RESULT_OK);
    EXPECT_STREQ(context().serverAddress, "localhost");
    EXPECT_STREQ(context().deviceName, "ProductionColor 9000");
    const auto calls = sim.CallsOf("INIT_disconnectFromServer");
    ASSERT_EQ(calls.size(), 2u);
    // "null)" must be the last five characters of the recorded call, which makes null the final
    // argument.
    EXPECT_EQ(calls[0].find("null)"), calls[0].size() - 5) << calls[0];
    VEZAVODI_HANDLE none = nullptr;
    EXPECT_EQ(VezAvodi_Disconnect(nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(VezAvodi_Disconnect(&none), QUERY_RESULT_BAD_PARAM);
}

}  // namespace
}  // namespace vezavodi
