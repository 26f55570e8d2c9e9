// The library against Debian's snmpd serving the printer model
// (scripts/snmp-agent.sh, started by the snmp_agent fixture), directly and
// through a relay that loses and duplicates datagrams and counts requests.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "connected_printer.h"
#include "corvane/attribute_keys.h"
#include "udp_loopback.h"

namespace keys = corvane::keys;
using snmpbridge::testing::Connected;
using snmpbridge::testing::Relay;

namespace {

// Splits each line at its first '=', so "A=b=c" gives the key A and the value "b=c", and lines
// without one are skipped. A file that cannot be opened gives an empty map, which SetUp reports as
// a fixture that did not run.
std::map<std::string, std::string> AgentEnvironment() {
    std::map<std::string, std::string> values;
    std::ifstream file(SNMP_AGENT_ENV);
    std::string line;
    while (std::getline(file, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

class SnmpdAgent : public ::testing::Test {
protected:
    void SetUp() override {
        const auto environment = AgentEnvironment();
        const auto state = environment.find("SNMP_AGENT");
        if (state == environment.end())
            FAIL() << "no " << SNMP_AGENT_ENV << ": the snmp_agent fixture did not run";
        // Both FAIL and GTEST_SKIP return from SetUp, and gtest then leaves out the test body, so
        // no test runs with port_ still 0.
        if (state->second != "running") GTEST_SKIP() << "snmpd " << state->second;
        port_ = static_cast<uint16_t>(std::stoi(environment.at("SNMP_PORT")));
    }

    // The scheme brings everything that stands before the host, so it can also carry a community
    // ending in '@'.
    std::string Address(const char* scheme, uint16_t port) const {
        return std::string(scheme) + "127.0.0.1:" + std::to_string(port);
    }

    uint16_t port_ = 0;
};

// All three tests share these values, so a change to the printer model has to be matched here. The
// checks are EXPECTs, so one run shows each value that differs.
void ExpectThePrinterModel(Connected& printer) {
    EXPECT_EQ(printer.Values(keys::kNumOfTrays), std::vector<std::string>{"5"});
    // Negative levels are expected just as the agent gives them, neither clamped to zero nor
    // scaled.
    EXPECT_EQ(printer.Values(keys::IndexedKey(keys::kTrayCurrentLevel, 2)), std::vector<std::string>{"-2"});
    EXPECT_EQ(printer.Values(keys::IndexedKey(keys::kTrayCurrentLevel, 3)), std::vector<std::string>{"-3"});
    EXPECT_EQ(printer.Values(keys::kNumOfColorants), std::vector<std::string>{"5"});
    EXPECT_EQ(printer.Values(keys::IndexedKey(keys::kSupplyMaxCapacity, 2)),
              std::vector<std::string>{"4000"});
    EXPECT_EQ(printer.Values(keys::kFaceDownUnit), std::vector<std::string>{"Yes"});
    EXPECT_EQ(printer.Values(keys::kDuplex), std::vector<std::string>{"Yes"});
    EXPECT_EQ(printer.Values(keys::kFinisherOptions), (std::vector<std::string>{"Staple", "Punch"}));
}

TEST_F(SnmpdAgent, V2cSessionTakesOneBulkWalkPerTable) {
    // Declared before the printer, so it is destroyed after it and still passes datagrams while
    // the session closes.
    Relay relay(port_);
    Connected printer(Address("snmp://", relay.Port()));
    ASSERT_EQ(printer.opened, corvane::kOk);
    // Read before the count is compared, so any request that reading a value caused would show up
    // in it.
    ExpectThePrinterModel(printer);
    // hrDeviceTable at connecting, then the six tables of the session, each
    // in GetBulks of 32 objects: prtMarkerSuppliesTable (49) takes two, the
    // others one.
    EXPECT_EQ(relay.requests.load(), 8);
}

TEST_F(SnmpdAgent, V1AndAnotherCommunityAnswerTheSame) {
    // There is no relay here: both sessions talk to snmpd directly, and the first is still open
    // while the second runs.
    Connected v1(Address("snmpv1://", port_));
    ASSERT_EQ(v1.opened, corvane::kOk);
    ExpectThePrinterModel(v1);
    Connected community(Address("snmp://s3cret@", port_));
    ASSERT_EQ(community.opened, corvane::kOk);
    ExpectThePrinterModel(community);
}

TEST_F(SnmpdAgent, LostAndDuplicatedDatagramsThroughTheRelay) {
    Relay relay(port_);
    // Set before connecting, so the first exchange meets them: the first try is lost on its way
    // in, the second loses its reply, and the third is answered. The relay counts requests before
    // it drops them, which makes 8 + 2 = 10.
    relay.faults.dropRequests = 1;
    relay.faults.dropReplies = 1;
    relay.faults.duplicateReplies = true;
    Connected printer(Address("snmp://", relay.Port()));
    ASSERT_EQ(printer.opened, corvane::kOk);
    ExpectThePrinterModel(printer);
    EXPECT_EQ(relay.requests.load(), 10);  // the eight, and two sent again
}

}  // namespace
