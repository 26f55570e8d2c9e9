// The built bridge library through VEZAVODI's real loading path: copied
// beside a PPD as its .RPC file, bound (all 37 entry points, or the binding
// fails), and asked to connect to a loopback port where nothing listens and
// to an empty address.
#include <gtest/gtest.h>

#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

TEST(BridgeLibrary, BindsThroughThePpdAndFailsToReachAClosedPort) {
    SimulatorFolder folder("BRIDGE", IPPBRIDGE_LIBRARY_NAME);
    VEZAVODI_HANDLE handle = nullptr;
    ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    ASSERT_NE(handle, nullptr);
    // Port 1 on loopback: refused, reported as CORVANE_RESULT_CONNECTION_FAIL (-9).
    EXPECT_EQ(VezAvodi_Connect(&handle, "127.0.0.1:1", nullptr), static_cast<int32_t>(0x90000009));
    EXPECT_EQ(VezAvodi_Connect(&handle, "", nullptr), static_cast<int32_t>(0x90000002));
    EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);
}

}  // namespace
}  // namespace vezavodi::test
