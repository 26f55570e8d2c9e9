// What VEZAVODI traces and shows while it asks an SNMP agent through the
// built bridge: with the log window, debugger output and error boxes on, a
// community kept in the platform's credential store (the Credential Manager
// under Windows) reaches none of them. Against Debian's snmpd
// (tests/fixtures/snmp_agent/snmp-agent.sh: communities "public" and "s3cret").
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "diag/log_line.h"
#include "recording_platform.h"
#include "security/credential_store.h"
#include "simulator_folder.h"
#include "src/community_credentials.h"
#include "vezavodi.h"

namespace security = corvane::security;

namespace vezavodi::test {
namespace {

const security::EntryName kCommunityEntry{security::CredentialKind::SnmpCommunity, "127.0.0.1", {}};

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

// The agent's state from the fixture's env file: "running" and its port.
std::string AgentValue(const std::string& key) {
    std::ifstream file(SNMP_AGENT_ENV);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

void StoreCommunity(const char* community) {
    ASSERT_EQ(snmpbridge::SaveCommunity(kCommunityEntry.host, security::Secret(community)),
              security::StoreResult::Ok);
}

class SnmpTrace : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string state = AgentValue("SNMP_AGENT");
        if (state.empty()) FAIL() << "no " << SNMP_AGENT_ENV << ": the snmp_agent fixture did not run";
        if (state != "running") GTEST_SKIP() << "snmpd " << state;
        address_ = "snmp://127.0.0.1:" + AgentValue("SNMP_PORT");
        SetVariable("VEZAVODI_SNMP_CALL_MS", "1500");
        ResetLogStateForTesting();
        platform.profile["ShowLogWindow"] = "on";
        platform.profile["ErrorEnabled"] = "on";
        ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    }
    void TearDown() override {
        if (handle != nullptr) VezAvodi_Terminate(&handle);
        security::ForgetEntry(kCommunityEntry);
        ResetLogStateForTesting();
    }

    // Every text VEZAVODI gave out: log window lines, debugger lines, error boxes.
    std::vector<std::string> EverythingShown() const {
        std::vector<std::string> texts = platform.logLines;
        texts.insert(texts.end(), platform.debugLines.begin(), platform.debugLines.end());
        for (const auto& [text, caption] : platform.errorBoxes) {
            texts.push_back(text);
            texts.push_back(caption);
        }
        return texts;
    }

    RecordingPlatform platform;
    SimulatorFolder folder{"SNMP", SNMPBRIDGE_LIBRARY_NAME};
    VEZAVODI_HANDLE handle = nullptr;
    std::string address_;
};

TEST_F(SnmpTrace, AStoredCommunityIsUsedAndNeverTraced) {
    // A wrong community stored: the agent stays silent. So the store is read.
    StoreCommunity("wrong-one");
    EXPECT_EQ(VezAvodi_Connect(&handle, address_.c_str(), nullptr), QUERY_RESULT_CORVANE_RESULT_TIMEOUT);
    StoreCommunity("s3cret");
    ASSERT_EQ(VezAvodi_Connect(&handle, address_.c_str(), nullptr), QUERY_RESULT_OK);
    int32_t trays = 0;
    EXPECT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
    EXPECT_EQ(Attribute_GetNumTrays(&handle, &trays), QUERY_RESULT_OK);
    EXPECT_EQ(trays, 5);
    EXPECT_EQ(Attribute_CloseSession(&handle), QUERY_RESULT_OK);
    EXPECT_EQ(VezAvodi_Disconnect(&handle), QUERY_RESULT_OK);

    const auto shown = EverythingShown();
    ASSERT_FALSE(platform.logLines.empty());
    bool addressTraced = false;
    for (const std::string& text : shown) {
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
        EXPECT_EQ(text.find("wrong-one"), std::string::npos) << text;
        addressTraced = addressTraced || text.find("IP Address = " + address_) != std::string::npos;
    }
    EXPECT_TRUE(addressTraced);
}

// An address that writes a community is refused by the bridge without
// asking the agent (VEZAVODI traces the address it is handed: the tool and
// the panel refuse it before that).
TEST_F(SnmpTrace, AnAddressWritingACommunityIsRefused) {
    const std::string written = "snmp://s3cret@" + address_.substr(7);
    EXPECT_EQ(VezAvodi_Connect(&handle, written.c_str(), nullptr), QUERY_RESULT_CORVANE_RESULT_BAD_PARAM);
    const std::string publicWritten = "snmp://public@" + address_.substr(7);
    EXPECT_EQ(VezAvodi_Connect(&handle, publicWritten.c_str(), nullptr), QUERY_RESULT_OK);
}

}  // namespace
}  // namespace vezavodi::test
