// The built SNMP bridge through VEZAVODI's real loading path: copied beside a
// PPD as its .RPC file, bound (all 37 entry points, or the binding fails),
// and asked to connect to a loopback port where no agent listens and to an
// address that is not one.
#include <gtest/gtest.h>

#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

TEST(SnmpBridgeLibrary, BindsThroughThePpdAndFailsToReachAClosedPort) {
    SimulatorFolder folder("SNMP", SNMPBRIDGE_LIBRARY_NAME);
    VEZAVODI_HANDLE handle = nullptr;
    ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    ASSERT_NE(handle, nullptr);
#ifndef _WIN32
    // Port 1 on loopback: refused (ICMP port unreachable), reported as
    // CORVANE_RESULT_CONNECTION_FAIL (-9). Wine does not pass that on to UDP
    // sockets (Windows does), so there it would end in the 30-second time-out.
    EXPECT_EQ(VezAvodi_Connect(&handle, "snmp://127.0.0.1:1", nullptr), static_cast<int32_t>(0x90000009));
#endif
    EXPECT_EQ(VezAvodi_Connect(&handle, "ipp://127.0.0.1", nullptr), static_cast<int32_t>(0x90000002));
    EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);
}

}  // namespace
}  // namespace vezavodi::test
