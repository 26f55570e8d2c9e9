// The library against Debian's snmpd serving the printer model
// (tests/fixtures/snmp_agent/snmp-agent.sh, started by the snmp_agent fixture), directly and
// through a relay that loses and duplicates datagrams and counts requests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "connected_printer.h"
#include "corvane/attribute_keys.h"
#include "scoped_credential_store.h"
#include "scoped_environment.h"
#include "security/credential_store.h"
#include "src/community_credentials.h"
#include "src/usm_credentials.h"
#include "udp_loopback.h"

namespace keys = corvane::keys;
namespace security = corvane::security;
using snmpbridge::testing::Connected;
using snmpbridge::testing::Relay;
using snmpbridge::testing::ScopedCredentialStore;
using snmpbridge::testing::ScopedEnvironment;

// A short call limit for the tests whose agent stays silent.
constexpr const char* kShortCallMs = "1500";

namespace {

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

// Each test with a credential store of its own (VEZAVODI_CONFIG), empty.
class SnmpdAgent : public ::testing::Test {
protected:
    void SetUp() override {
        const auto environment = AgentEnvironment();
        const auto state = environment.find("SNMP_AGENT");
        if (state == environment.end())
            FAIL() << "no " << SNMP_AGENT_ENV << ": the snmp_agent fixture did not run";
        if (state->second != "running") GTEST_SKIP() << "snmpd " << state->second;
        port_ = static_cast<uint16_t>(std::stoi(environment.at("SNMP_PORT")));
        if (const auto users = environment.find("SNMP_V3_USERS"); users != environment.end())
            users_ = users->second;
    }

    // The passphrases agent.env gives `user`: authentication, privacy.
    std::pair<std::string, std::string> Passphrases(const std::string& user) const {
        std::istringstream list(users_);
        std::string entry;
        while (std::getline(list, entry, ',')) {
            std::istringstream fields(entry);
            std::string name, protocol, auth, priv;
            fields >> name >> protocol >> auth >> priv;
            if (name == user) return {auth, priv};
        }
        ADD_FAILURE() << "no user " << user << " in SNMP_V3_USERS";
        return {};
    }

    std::string Address(const char* scheme, uint16_t port) const {
        return std::string(scheme) + "127.0.0.1:" + std::to_string(port);
    }

    static void StoreCommunity(const std::string& community) {
        ASSERT_EQ(snmpbridge::SaveCommunity("127.0.0.1", security::Secret(community)),
                  security::StoreResult::Ok);
    }

    ScopedCredentialStore store_{"snmp-agent-store"};
    uint16_t port_ = 0;
    std::string users_;
};

class SnmpdV3Agent : public SnmpdAgent {
protected:
    static constexpr auto kAuth = security::CredentialKind::SnmpV3User;
    static constexpr auto kPriv = security::CredentialKind::SnmpV3Privacy;
    // The passphrase of `kind` of `user` at 127.0.0.1.
    static void Store(security::CredentialKind kind, const std::string& user, const std::string& passphrase) {
        ASSERT_EQ(security::SaveEntry({kind, "127.0.0.1", user}, {user, security::Secret(passphrase)}),
                  security::StoreResult::Ok);
    }
    std::string V3Address(const std::string& user, uint16_t port, const char* query = "") const {
        return "snmpv3://" + user + "@127.0.0.1:" + std::to_string(port) + query;
    }
};

void ExpectThePrinterModel(Connected& printer) {
    EXPECT_EQ(printer.Values(keys::kNumOfTrays), std::vector<std::string>{"5"});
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
    Relay relay(port_);
    Connected printer(Address("snmp://", relay.Port()));
    ASSERT_EQ(printer.opened, corvane::kOk);
    ExpectThePrinterModel(printer);
    // hrDeviceTable at connecting, then the six tables of the session, each
    // in GetBulks of 32 objects: prtMarkerSuppliesTable (49) takes two, the
    // others one.
    EXPECT_EQ(relay.requests.load(), 8);
}

TEST_F(SnmpdAgent, V1AndAStoredCommunityAnswerTheSame) {
    Connected v1(Address("snmpv1://", port_));
    ASSERT_EQ(v1.opened, corvane::kOk);
    ExpectThePrinterModel(v1);
    StoreCommunity("s3cret");
    Connected community(Address("snmp://", port_));
    ASSERT_EQ(community.opened, corvane::kOk);
    ExpectThePrinterModel(community);
}

// snmpd leaves a wrong community unanswered: the call ends at its limit.
TEST_F(SnmpdAgent, WrongStoredCommunityEndsAtTheCallLimit) {
    StoreCommunity("wrong");
    ScopedEnvironment call("VEZAVODI_SNMP_CALL_MS", kShortCallMs);
    CorvaneServerHandle server{};
    EXPECT_EQ(INIT_connectToServer(Address("snmp://", port_).c_str(), &server, nullptr), corvane::kTimeout);
    EXPECT_EQ(server.HostName, nullptr);
}

TEST_F(SnmpdAgent, LostAndDuplicatedDatagramsThroughTheRelay) {
    Relay relay(port_);
    relay.faults.dropRequests = 1;
    relay.faults.dropReplies = 1;
    relay.faults.duplicateReplies = true;
    Connected printer(Address("snmp://", relay.Port()));
    ASSERT_EQ(printer.opened, corvane::kOk);
    ExpectThePrinterModel(printer);
    EXPECT_EQ(relay.requests.load(), 10);  // the eight, and two sent again
}

TEST_F(SnmpdV3Agent, AuthPrivWithSha256AndItsOwnPrivacyPassphrase) {
    const auto [auth, priv] = Passphrases("alice");
    Store(kAuth, "alice", auth);
    Store(kPriv, "alice", priv);
    Relay relay(port_);
    Connected printer(V3Address("alice", relay.Port()));
    ASSERT_EQ(printer.opened, corvane::kOk);
    ExpectThePrinterModel(printer);
    EXPECT_STREQ(printer.server.UserName, "alice");
    EXPECT_EQ(printer.server.TRPCVersion, 3);
    // Each call discovers the engine first: the eight requests of v2c and
    // two discoveries.
    EXPECT_EQ(relay.requests.load(), 10);
}

// A session's walks in flight together, each in messages of its own: a lost
// request is sent again, duplicate replies are dropped, and the tables are whole.
TEST_F(SnmpdV3Agent, WalksTogetherThroughLossAndDuplicates) {
    const auto [auth, priv] = Passphrases("alice");
    Store(kAuth, "alice", auth);
    Store(kPriv, "alice", priv);
    Relay relay(port_);
    Connected printer(V3Address("alice", relay.Port()));
    ASSERT_EQ(printer.opened, corvane::kOk);
    ASSERT_EQ(ATTR_closeSession(&printer.attribute, nullptr), corvane::kOk);
    const int connecting = relay.requests.load();
    relay.faults.dropRequests = 2;  // the session's discovery and its first walk's request
    relay.faults.duplicateReplies = true;
    ASSERT_EQ(ATTR_openSession(&printer.server, &printer.attribute, nullptr), corvane::kOk);
    ExpectThePrinterModel(printer);
    // A discovery and the seven GetBulks of the tables, two sent again.
    EXPECT_EQ(relay.requests.load() - connecting, 1 + 7 + 2);
}

TEST_F(SnmpdV3Agent, AuthPrivWithSha1AndOnePassphrase) {
    Store(kAuth, "bob", Passphrases("bob").first);
    Connected printer(V3Address("bob", port_, "?auth=sha1"));
    ASSERT_EQ(printer.opened, corvane::kOk);
    ExpectThePrinterModel(printer);
}

// Two users of one host keep entries of their own: storing the second
// leaves the first working.
TEST_F(SnmpdV3Agent, TwoUsersOfOneHostBothConnect) {
    const auto [aliceAuth, alicePriv] = Passphrases("alice");
    Store(kAuth, "alice", aliceAuth);
    Store(kPriv, "alice", alicePriv);
    Store(kAuth, "bob", Passphrases("bob").first);
    for (const auto& [user, query] : {std::pair{"alice", ""}, std::pair{"bob", "?auth=sha1"}}) {
        SCOPED_TRACE(user);
        Connected printer(V3Address(user, port_, query));
        ASSERT_EQ(printer.opened, corvane::kOk);
        EXPECT_STREQ(printer.server.UserName, user);
    }
}

// A store written before the SNMPv3 users had entries of their own: the
// host's entry and "HOST#priv", read when they hold the user.
TEST_F(SnmpdV3Agent, AnOlderStoresEntriesStillServeTheirUser) {
    const auto [auth, priv] = Passphrases("alice");
    ASSERT_EQ(security::SaveCredentials("127.0.0.1", {"alice", security::Secret(auth)}),
              security::StoreResult::Ok);
    ASSERT_EQ(security::SaveCredentials("127.0.0.1#priv", {"alice", security::Secret(priv)}),
              security::StoreResult::Ok);
    Connected printer(V3Address("alice", port_));
    ASSERT_EQ(printer.opened, corvane::kOk);
    CorvaneServerHandle server{};
    EXPECT_EQ(INIT_connectToServer(V3Address("bob", port_, "?auth=sha1").c_str(), &server, nullptr),
              corvane::kAccessDenied);
}

TEST_F(SnmpdV3Agent, RefusedAtOnceForWrongKeysAndUnknownUsers) {
    const auto [auth, priv] = Passphrases("alice");
    struct Case {
        const char* what;
        std::string user;
        std::string authPassphrase;
        const char* query;
        std::string privPassphrase;
        int32_t refusal;  // what the agent reported
    };
    const Case cases[] = {
        {"wrong passphrase", "alice", auth + "x", "", priv, corvane::kSnmpv3WrongPassphrase},
        {"another protocol than the user's", "alice", auth, "?auth=sha1", priv,
         corvane::kSnmpv3WrongPassphrase},
        {"unknown user", "mallory", auth, "", priv, corvane::kSnmpv3UnknownUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(kAuth, c.user, c.authPassphrase);
        Store(kPriv, c.user, c.privPassphrase);
        // The agent reports the failure: the call ends with it, long before
        // its deadline (a time-out would be -102).
        CorvaneServerHandle server{};
        EXPECT_EQ(INIT_connectToServer(V3Address(c.user, port_, c.query).c_str(), &server, nullptr),
                  c.refusal);
    }
}

// A wrong privacy passphrase makes a request snmpd cannot read, which it
// drops without a report: the call ends at its limit.
TEST_F(SnmpdV3Agent, WrongPrivacyPassphraseEndsAtTheCallLimit) {
    const auto [auth, priv] = Passphrases("alice");
    Store(kAuth, "alice", auth);
    Store(kPriv, "alice", priv + "x");
    ScopedEnvironment call("VEZAVODI_SNMP_CALL_MS", kShortCallMs);
    CorvaneServerHandle server{};
    EXPECT_EQ(INIT_connectToServer(V3Address("alice", port_).c_str(), &server, nullptr), corvane::kTimeout);
}

TEST_F(SnmpdV3Agent, NothingStoredIsRefusedBeforeAskingTheAgent) {
    Relay relay(port_);
    Store(kAuth, "bob", "for-another-user");
    CorvaneServerHandle server{};
    EXPECT_EQ(INIT_connectToServer(V3Address("alice", relay.Port()).c_str(), &server, nullptr),
              corvane::kAccessDenied);
    EXPECT_EQ(relay.requests.load(), 0);
}

}  // namespace
