// The library's entry points, linked in, against the tests' own agent on
// loopback serving the printer model (fixtures/snmp_agent/printer.model): connecting and
// the device list, the attribute mapping of every vocabulary key, what SNMP
// cannot answer, v1, and sessions of two connections on two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "connected_printer.h"
#include "corvane/attribute_keys.h"
#include "corvane/comm_library.h"
#include "corvane/library_exports.h"
#include "corvane/result_codes.h"
#include "scoped_credential_store.h"
#include "scoped_environment.h"
#include "security/credential_store.h"
#include "src/attribute_map.h"
#include "src/community_credentials.h"
#include "udp_loopback.h"

namespace keys = corvane::keys;
using snmpbridge::testing::Connected;
using snmpbridge::testing::LoadModel;
using snmpbridge::testing::Relay;
using snmpbridge::testing::ScopedCredentialStore;
using snmpbridge::testing::ScopedEnvironment;
namespace security = corvane::security;
using snmpbridge::testing::TableAgent;

namespace {

std::string AddressOf(const TableAgent& agent, const char* scheme = "snmp://") {
    return std::string(scheme) + "127.0.0.1:" + std::to_string(agent.Port());
}

// Every connect reads the credential store: one of the tests' own, empty.
class SnmpEntryPoints : public ::testing::Test {
protected:
    ScopedCredentialStore store{"snmp-entry-points-store"};
    TableAgent agent{LoadModel(SNMP_TEST_MODEL)};
};

void StoreCommunity(const std::string& name, const std::string& community) {
    const auto entry = security::ParseEntryName(name).name;
    ASSERT_TRUE(entry.has_value()) << name;
    ASSERT_EQ(snmpbridge::SaveCommunity(entry->host, security::Secret(community)), security::StoreResult::Ok);
}

TEST_F(SnmpEntryPoints, ConnectListsThePrintersOfTheDeviceTableAndHidesTheCommunity) {
    TableAgent agent2(LoadModel(SNMP_TEST_MODEL), "s3cret");
    StoreCommunity("snmp://127.0.0.1", "s3cret");
    CorvaneServerHandle server{};
    const std::string address = "snmp://127.0.0.1:" + std::to_string(agent2.Port());
    ASSERT_EQ(INIT_connectToServer(address.c_str(), &server, nullptr), corvane::kOk);
    EXPECT_EQ(std::string(server.HostName), "snmp://127.0.0.1:" + std::to_string(agent2.Port()));
    EXPECT_EQ(std::string(server.UserName), "anonymous");
    EXPECT_EQ(server.Password, nullptr);
    EXPECT_EQ(server.TRPCVersion, 2);
    char** names = nullptr;
    int32_t count = 0;
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&server, &names, &count, nullptr), corvane::kOk);
    ASSERT_EQ(count, 1);  // the processor and the network interface are no printers
    EXPECT_STREQ(names[0], "Model 9000");
    corvane_free(names[0]);
    corvane_free(names);
    EXPECT_EQ(INIT_disconnectFromServer(&server, nullptr), corvane::kOk);
    EXPECT_EQ(DEV_getPrettyDeviceNameList(&server, &names, &count, nullptr), corvane::kInvalidHandle);
}

TEST_F(SnmpEntryPoints, ConnectFailures) {
    CorvaneServerHandle server{};
    EXPECT_EQ(INIT_connectToServer("ipp://127.0.0.1", &server, nullptr), corvane::kBadParam);
    EXPECT_EQ(INIT_connectToServer(nullptr, &server, nullptr), corvane::kBadParam);
    uint16_t closedPort = 0;
    {
        TableAgent gone({});
        closedPort = gone.Port();
    }
    const std::string closed = "127.0.0.1:" + std::to_string(closedPort);
    EXPECT_EQ(INIT_connectToServer(closed.c_str(), &server, nullptr), corvane::kConnectionFailed);
    EXPECT_EQ(server.HostName, nullptr);
}

// A v1/v2c community comes from the store entry "snmp://HOST", else it is
// "public"; an address that writes another community is refused before any
// datagram is sent, and one that writes "public" does not ask the store.
TEST_F(SnmpEntryPoints, CommunityComesFromTheCredentialStoreNeverFromTheAddress) {
    ScopedEnvironment call("VEZAVODI_SNMP_CALL_MS", "300");
    TableAgent secretAgent(LoadModel(SNMP_TEST_MODEL), "s3cret");
    Relay relay(secretAgent.Port());
    const std::string port = std::to_string(relay.Port());
    CorvaneServerHandle server{};
    for (const std::string written : {"s3cret@", "publik@", "pub%6Cic@x@"}) {
        SCOPED_TRACE(written);
        EXPECT_EQ(INIT_connectToServer(("snmp://" + written + "127.0.0.1:" + port).c_str(), &server, nullptr),
                  corvane::kBadParam);
    }
    EXPECT_EQ(relay.requests.load(), 0);
    EXPECT_EQ(INIT_connectToServer(("snmp://127.0.0.1:" + port).c_str(), &server, nullptr),
              corvane::kTimeout);

    StoreCommunity("snmp://127.0.0.1", "s3cret");
    for (const char* scheme : {"snmp://", "snmpv1://"}) {
        SCOPED_TRACE(scheme);
        ASSERT_EQ(INIT_connectToServer((scheme + std::string("127.0.0.1:") + port).c_str(), &server, nullptr),
                  corvane::kOk);
        EXPECT_EQ(INIT_disconnectFromServer(&server, nullptr), corvane::kOk);
    }
    const int before = relay.requests.load();
    EXPECT_EQ(INIT_connectToServer(("snmp://public@127.0.0.1:" + port).c_str(), &server, nullptr),
              corvane::kTimeout);
    EXPECT_GT(relay.requests.load(), before);

    // An entry under that name that is not a community: refused, not "public".
    ASSERT_EQ(security::SaveCredentials("snmp://127.0.0.1", {"bob", security::Secret("pw")}),
              security::StoreResult::Ok);
    const int beforeRefusal = relay.requests.load();
    EXPECT_EQ(INIT_connectToServer(("snmp://127.0.0.1:" + port).c_str(), &server, nullptr),
              corvane::kAccessDenied);
    EXPECT_EQ(relay.requests.load(), beforeRefusal);

    ASSERT_EQ(security::ForgetCredentials("snmp://127.0.0.1"), security::StoreResult::Ok);
    ASSERT_EQ(INIT_connectToServer(AddressOf(agent).c_str(), &server, nullptr), corvane::kOk);
    EXPECT_EQ(INIT_disconnectFromServer(&server, nullptr), corvane::kOk);
}

TEST(CommunityCredentials, ACommunityIsOneTo255Bytes) {
    EXPECT_FALSE(snmpbridge::ValidCommunity(""));
    EXPECT_TRUE(snmpbridge::ValidCommunity(std::string(255, 'c')));
    EXPECT_FALSE(snmpbridge::ValidCommunity(std::string(256, 'c')));
}

// The limits in force at connecting come from VEZAVODI_SNMP_*: an agent
// that stays silent (it serves another community) ends the call at the call
// limit with -102, the request resent within the reply limit; the handle
// shows the call limit in whole seconds, 15 by default.
TEST_F(SnmpEntryPoints, TimeLimitsFromTheEnvironment) {
    CorvaneServerHandle server{};
    {
        ScopedEnvironment call("VEZAVODI_SNMP_CALL_MS", "800");
        ScopedEnvironment reply("VEZAVODI_SNMP_REPLY_MS", "100");
        TableAgent silent(LoadModel(SNMP_TEST_MODEL), "s3cret");
        Relay relay(silent.Port());
        const std::string address = "snmp://127.0.0.1:" + std::to_string(relay.Port());
        EXPECT_EQ(INIT_connectToServer(address.c_str(), &server, nullptr), corvane::kTimeout);
        EXPECT_GE(relay.requests.load(), 3);  // not one wait of a second
        ASSERT_EQ(INIT_connectToServer(AddressOf(agent).c_str(), &server, nullptr), corvane::kOk);
        EXPECT_EQ(server.TimeOut, 1);
        INIT_disconnectFromServer(&server, nullptr);
    }
    ASSERT_EQ(INIT_connectToServer(AddressOf(agent).c_str(), &server, nullptr), corvane::kOk);
    EXPECT_EQ(server.TimeOut, 15);
    INIT_disconnectFromServer(&server, nullptr);
}

struct KeyCase {
    std::string key;
    std::vector<std::string> values;  // "code N" for a failure
};

TEST_F(SnmpEntryPoints, EveryVocabularyKeyFromThePrinterModel) {
    Connected printer(AddressOf(agent));
    ASSERT_EQ(printer.opened, corvane::kOk);
    const auto key = [](const char* format, int index) { return keys::IndexedKey(format, index); };
    const KeyCase cases[] = {
        {keys::kNumOfTrays, {"5"}},
        {key(keys::kTrayName, 1), {"Tray 1"}},
        {key(keys::kTrayName, 5), {"Large capacity feeder"}},  // no name: the description
        {key(keys::kTrayCurrentLevel, 1), {"250"}},
        {key(keys::kTrayCurrentLevel, 2), {"-2"}},  // unknown
        {key(keys::kTrayCurrentLevel, 3), {"-3"}},  // some remaining
        {key(keys::kTrayMaxCapacity, 3), {"2000"}},
        {key(keys::kMediaName, 4), {"SRA3"}},
        {key(keys::kOlderMediaName, 4), {"SRA3"}},
        {key(keys::kTrayMediaType, 2), {"Coated"}},
        {key(keys::kTrayName, 6), {"code -18"}},
        {"vidInput0Name", {"code -18"}},
        {"vidInput01Name", {"code -18"}},
        {keys::kNumOfColorants, {"5"}},  // the waste box and the fuser hold no colorant
        {key(keys::kColorantValue, 1), {"cyan"}},
        {key(keys::kColorantValue, 5), {"clear"}},
        {key(keys::kSupplyLevel, 1), {"70"}},
        {key(keys::kSupplyMaxCapacity, 1), {"100"}},
        {key(keys::kSupplyLevel, 2), {"2200"}},  // tenths of grams, both
        {key(keys::kSupplyMaxCapacity, 2), {"4000"}},
        {key(keys::kSupplyLevel, 3), {"-3"}},
        {key(keys::kSupplyMaxCapacity, 3), {"100"}},  // percent: 100 whatever the agent says
        {key(keys::kSupplyLevel, 4), {"-2"}},
        {key(keys::kSupplyMaxCapacity, 4), {"20000"}},
        {key(keys::kColorantValue, 6), {"code -18"}},
        {keys::kSorter, {"Yes"}},
        {keys::kDuplex, {"Yes"}},
        {keys::kLowerTray, {"Yes"}},
        {keys::kFaceDownUnit, {"Yes"}},
        {keys::kFinisher, {"Yes"}},
        {keys::kFinisherType, {"Stapler"}},
        {keys::kFinisherOptions, {"Staple", "Punch"}},
        {keys::kFax, {"code -18"}},
        {keys::kMailCapable, {"code -18"}},
        {keys::kMailEnable, {"code -18"}},
        {"sysDescr", {"code -18"}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(printer.Values(c.key), c.values) << c.key;
    }
}

TEST_F(SnmpEntryPoints, AnAgentWithoutThePrinterTablesAnswersNotReported) {
    std::map<snmpbridge::snmp::Oid, snmpbridge::snmp::Value> bare;
    bare[{1, 3, 6, 1, 2, 1, 1, 5, 0}] = snmpbridge::snmp::Value::Text("router");
    TableAgent router(bare);
    Connected connected(AddressOf(router));
    ASSERT_EQ(connected.opened, corvane::kOk);
    for (const char* key : {keys::kNumOfTrays, keys::kNumOfColorants, keys::kSorter, keys::kDuplex,
                            keys::kLowerTray, keys::kFinisher, keys::kFaceDownUnit, keys::kFinisherType}) {
        EXPECT_EQ(connected.Values(key), std::vector<std::string>{"code -18"}) << key;
    }
    // Without printers in hrDeviceTable: one device, named after the host.
    char** names = nullptr;
    int32_t count = 0;
    ASSERT_EQ(DEV_getPrettyDeviceNameList(&connected.server, &names, &count, nullptr), corvane::kOk);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(names[0], "127.0.0.1");
    corvane_free(names[0]);
    corvane_free(names);
}

// An agent that answers the walk of one table with genErr: that table's keys
// are not reported, the rest answers.
TEST_F(SnmpEntryPoints, ATableAnsweredWithAnErrorIsNotReportedAndTheRestAnswers) {
    agent.genErrForPrinterMibGroup = 8;  // prtInputTable
    Connected printer(AddressOf(agent));
    ASSERT_EQ(printer.opened, corvane::kOk);
    EXPECT_EQ(printer.Values(keys::kNumOfTrays), std::vector<std::string>{"code -18"});
    EXPECT_EQ(printer.Values(keys::kLowerTray), std::vector<std::string>{"code -18"});
    EXPECT_EQ(printer.Values(keys::kNumOfColorants), std::vector<std::string>{"5"});
    EXPECT_EQ(printer.Values(keys::kFinisherOptions), (std::vector<std::string>{"Staple", "Punch"}));
}

TEST_F(SnmpEntryPoints, V1AgentAnswersTheSameThroughGetNext) {
    Connected printer(AddressOf(agent, "snmpv1://"));
    ASSERT_EQ(printer.opened, corvane::kOk);
    EXPECT_EQ(printer.server.TRPCVersion, 1);
    EXPECT_EQ(printer.Values(keys::kNumOfTrays), std::vector<std::string>{"5"});
    EXPECT_EQ(printer.Values(keys::IndexedKey(keys::kSupplyLevel, 2)), std::vector<std::string>{"2200"});
    EXPECT_EQ(printer.Values(keys::kFinisherOptions), (std::vector<std::string>{"Staple", "Punch"}));
}

TEST_F(SnmpEntryPoints, ColorTemplatesAndLocalizationAnswerWhatSnmpCannotCarry) {
    CorvaneServerHandle server{};
    ASSERT_EQ(INIT_connectToServer(AddressOf(agent).c_str(), &server, nullptr), corvane::kOk);

    ColorHandle color{};
    EXPECT_EQ(CLDF_openSession(&server, "Other", nullptr, nullptr, nullptr, 0, 2, &color, nullptr),
              corvane::cldf::kUnknownDevice);
    ASSERT_EQ(CLDF_openSession(&server, "Model 9000", nullptr, nullptr, nullptr, 0, 2, &color, nullptr), 0);
    char key[kCorvaneKeyBufferSize] = {};
    EXPECT_EQ(CLDF_getCurrentKey(&color, key, nullptr), corvane::cldf::kInvalidKey);
    EXPECT_EQ(CLDF_setNextKey(&color, nullptr), corvane::cldf::kInvalidKey);
    EXPECT_EQ(CLDF_setCurrentKey(&color, "print-color-mode", nullptr), corvane::cldf::kInvalidKey);
    EXPECT_EQ(CLDF_saveSettings(&color, nullptr), 0);
    EXPECT_EQ(CLDF_closeSession(&color, nullptr), 0);
    EXPECT_EQ(CLDF_closeSession(&color, nullptr), corvane::cldf::kInvalidHandle);

    JobTemplate* templates = nullptr;
    int32_t count = -1;
    EXPECT_EQ(RQMM_getJobTemplates(&server, &templates, &count, nullptr), corvane::kOk);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(templates, nullptr);
    char* text = nullptr;
    int32_t length = 0;
    EXPECT_EQ(RQMM_getJobTemplateItem(&server, 0, &text, &length, nullptr), corvane::kItemNotFound);

    LocalHandle local{};
    EXPECT_EQ(LOCL_openSession(&server, 0, "de_DE", "Cp1252", &local, nullptr),
              corvane::kLocalizationUnsupported);
    EXPECT_EQ(LOCL_openSession(&server, 1, "en", "Cp1252", &local, nullptr), corvane::kBadDeviceIndex);
    ASSERT_EQ(LOCL_openSession(&server, 0, "en_US", "Cp1252", &local, nullptr), corvane::kOk);
    ASSERT_EQ(LOCL_getString(&local, "Tray 1", &text, nullptr), corvane::kOk);
    EXPECT_STREQ(text, "Tray 1");
    corvane_free(text);
    EXPECT_EQ(LOCL_closeSession(&local, nullptr), corvane::kOk);
    EXPECT_EQ(INIT_disconnectFromServer(&server, nullptr), corvane::kOk);
}

TEST_F(SnmpEntryPoints, LostAndDuplicatedDatagramsGiveTheSameAnswers) {
    agent.faults.dropRequests = 1;
    agent.faults.dropReplies = 1;
    agent.faults.duplicateReplies = true;
    agent.staleReplyFirst = true;
    Connected printer(AddressOf(agent));
    ASSERT_EQ(printer.opened, corvane::kOk);
    EXPECT_EQ(printer.Values(keys::kNumOfTrays), std::vector<std::string>{"5"});
    EXPECT_EQ(printer.Values(keys::kNumOfColorants), std::vector<std::string>{"5"});
}

// A connection sends every request from one socket, kept from the connect
// call to the disconnect, its request ids counting on (none repeats); another
// connection has a socket of its own.
TEST_F(SnmpEntryPoints, AConnectionKeepsOneSocketAndCountsItsRequestIdsOn) {
    std::size_t firstsRequests = 0;
    {
        Connected first(AddressOf(agent));
        ASSERT_EQ(first.opened, corvane::kOk);
        ASSERT_EQ(ATTR_closeSession(&first.attribute, nullptr), corvane::kOk);
        ASSERT_EQ(ATTR_openSession(&first.server, &first.attribute, nullptr), corvane::kOk);
        char** names = nullptr;
        int32_t count = 0;
        ASSERT_EQ(DEV_getPrettyDeviceNameList(&first.server, &names, &count, nullptr), corvane::kOk);
        for (int32_t i = 0; i < count; ++i) corvane_free(names[i]);
        corvane_free(names);
        firstsRequests = agent.ReceivedRequests().size();
        Connected second(AddressOf(agent));
        ASSERT_EQ(second.opened, corvane::kOk);
    }
    const auto received = agent.ReceivedRequests();
    ASSERT_GE(firstsRequests, 14u);  // a device walk, two sessions of six walks, a device walk
    ASSERT_GT(received.size(), firstsRequests);
    for (std::size_t i = 1; i < firstsRequests; ++i) {
        EXPECT_EQ(received[i].port, received[0].port) << i;
        EXPECT_EQ(received[i].requestId, received[i - 1].requestId + 1) << i;
    }
    for (std::size_t i = firstsRequests; i < received.size(); ++i) {
        EXPECT_EQ(received[i].port, received[firstsRequests].port) << i;
        EXPECT_NE(received[i].port, received[0].port) << i;
    }
}

// A connection whose agent is slow to answer keeps no other connection
// waiting: its session opens and closes meanwhile on another thread.
TEST_F(SnmpEntryPoints, OneConnectionDoesNotWaitForAnothersAgent) {
    TableAgent slow(LoadModel(SNMP_TEST_MODEL));
    CorvaneServerHandle slowServer{};
    ASSERT_EQ(INIT_connectToServer(AddressOf(slow).c_str(), &slowServer, nullptr), corvane::kOk);
    // The session's six walks are in flight together: each first request and
    // its first retransmission are lost, and answered after about three seconds.
    slow.faults.dropRequests = 12;
    std::atomic<bool> slowDone{false};
    std::thread slowThread([&] {
        AttributeHandle attribute{};
        EXPECT_EQ(ATTR_openSession(&slowServer, &attribute, nullptr), corvane::kOk);
        slowDone = true;
        ATTR_closeSession(&attribute, nullptr);
    });
    while (slow.requests.load() == 0) std::this_thread::yield();  // the slow walk has begun
    {
        Connected quick(AddressOf(agent));
        EXPECT_EQ(quick.opened, corvane::kOk);
        EXPECT_EQ(quick.Values(keys::kNumOfTrays), std::vector<std::string>{"5"});
    }
    EXPECT_FALSE(slowDone.load());
    slowThread.join();
    EXPECT_TRUE(slowDone.load());
    INIT_disconnectFromServer(&slowServer, nullptr);
}

}  // namespace

namespace {

// The mapping table of docs/snmp-library.md is the code's, row for row.
TEST(SnmpMapping, DocumentationShowsTheTable) {
    std::ifstream file(SNMP_LIBRARY_PAGE);
    ASSERT_TRUE(file) << SNMP_LIBRARY_PAGE;
    std::stringstream page;
    page << file.rdbuf();
    for (const auto& row : snmpbridge::MappingRows()) {
        const std::string line = "| `" + row.key + "` | " + row.sources + " |\n";
        EXPECT_NE(page.str().find(line), std::string::npos) << "missing: " << line;
    }
}

}  // namespace
