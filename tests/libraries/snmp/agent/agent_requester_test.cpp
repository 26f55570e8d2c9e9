// Requests against an agent of our own on loopback: retransmission after
// lost datagrams, duplicates and stale or foreign replies dropped, walks with
// GetBulk (v2c) and GetNext (v1), and the failures.
#include "agent/agent_requester.h"

#include <gtest/gtest.h>

#include <memory>

#include "udp_loopback.h"

namespace net = snmpbridge::net;
namespace snmp = snmpbridge::snmp;
using snmpbridge::testing::TableAgent;
using namespace std::chrono_literals;

namespace {

const snmp::Oid kTable = {1, 3, 6, 1, 2, 1, 43, 8, 2, 1};

std::map<snmp::Oid, snmp::Value> Objects(int rows) {
    std::map<snmp::Oid, snmp::Value> objects;
    objects[{1, 3, 6, 1, 2, 1, 1, 5, 0}] = snmp::Value::Text("printer");
    for (int column = 9; column <= 10; ++column) {
        for (int row = 1; row <= rows; ++row) {
            snmp::Oid name = kTable;
            name.insert(name.end(), {static_cast<uint32_t>(column), 1, static_cast<uint32_t>(row)});
            objects[name] = snmp::Value::Int(column * 100 + row);
        }
    }
    objects[{1, 3, 6, 1, 2, 1, 43, 9, 2, 1, 2, 1, 1}] = snmp::Value::Int(4);  // the next table
    return objects;
}

net::AgentAddress Loopback(uint16_t port, snmp::Version version = snmp::Version::V2c,
                           const char* community = "public") {
    net::AgentAddress address;
    address.host = "127.0.0.1";
    address.port = port;
    address.version = version;
    address.community = corvane::security::Secret(community);
    return address;
}

constexpr net::RetryPolicy kQuickRetries{50ms, 200ms};

net::AgentRequester RequesterFor(const TableAgent& agent, snmp::Version version = snmp::Version::V2c,
                                 const char* community = "public") {
    return net::AgentRequester(Loopback(agent.Port(), version, community), net::OpenAgentSocket,
                               kQuickRetries);
}

snmp::Pdu GetOf(snmp::Oid name) {
    snmp::Pdu pdu;
    pdu.type = snmp::PduType::Get;
    pdu.varBinds.push_back({std::move(name), snmp::Value{}});
    return pdu;
}

auto Soon() {
    return net::Clock::now() + 5s;
}

TEST(AgentRequester, GetAnswersAndCountsOneRequest) {
    TableAgent agent(Objects(2));
    auto requester = RequesterFor(agent);
    snmp::Pdu response;
    ASSERT_EQ(requester.Exchange(GetOf({1, 3, 6, 1, 2, 1, 1, 5, 0}), response, Soon()), net::kOk);
    ASSERT_EQ(response.varBinds.size(), 1u);
    EXPECT_EQ(response.varBinds[0].value.bytes, "printer");
    EXPECT_EQ(requester.Sent(), 1);
}

TEST(AgentRequester, LostDatagramsAreSentAgainAndDuplicatesOrStaleRepliesIgnored) {
    TableAgent agent(Objects(40));
    agent.faults.dropRequests = 1;
    agent.faults.dropReplies = 1;
    agent.faults.duplicateReplies = true;
    agent.staleReplyFirst = true;
    auto requester = RequesterFor(agent);
    std::vector<snmp::VarBind> rows;
    ASSERT_EQ(requester.Walk(kTable, rows, Soon()), net::kOk);
    ASSERT_EQ(rows.size(), 80u);  // nothing twice despite the duplicates
    EXPECT_EQ(rows.front().value.integer, 901);
    EXPECT_EQ(rows.back().value.integer, 1040);
    // 80 rows in GetBulks of 32: three, and two sent again.
    EXPECT_EQ(requester.Sent(), 5);
}

TEST(AgentRequester, V1WalksWithGetNextUntilNoSuchName) {
    TableAgent agent(Objects(3));
    auto requester = RequesterFor(agent, snmp::Version::V1);
    std::vector<snmp::VarBind> rows;
    ASSERT_EQ(requester.Walk(kTable, rows, Soon()), net::kOk);
    EXPECT_EQ(rows.size(), 6u);
    EXPECT_EQ(requester.Sent(), 7);  // one per row, one past the end

    TableAgent empty({});
    auto emptyRequester = RequesterFor(empty, snmp::Version::V1);
    ASSERT_EQ(emptyRequester.Walk(kTable, rows, Soon()), net::kOk);
    EXPECT_TRUE(rows.empty());
}

TEST(AgentRequester, WalksAreCutAtTheirRowAndByteLimits) {
    std::map<snmp::Oid, snmp::Value> objects;
    for (uint32_t row = 1; row <= 1000; ++row) {
        snmp::Oid name = kTable;
        name.insert(name.end(), {13, 1, row});
        objects[name] = snmp::Value::Text(std::string(1500, 'x'));
    }
    for (uint32_t row = 1; row <= net::kMaxWalkRows + 10; ++row) {
        snmp::Oid name = kTable;
        name.insert(name.end(), {14, 1, row});
        objects[name] = snmp::Value::Int(1);
    }
    TableAgent agent(objects);
    auto requester = RequesterFor(agent);
    std::vector<snmp::VarBind> rows;
    snmp::Oid bigColumn = kTable;
    bigColumn.push_back(13);
    ASSERT_EQ(requester.Walk(bigColumn, rows, Soon()), net::kOk);
    EXPECT_EQ(rows.size(), net::kMaxWalkBytes / (1500 + 13 * 4));
    snmp::Oid longColumn = kTable;
    longColumn.push_back(14);
    ASSERT_EQ(requester.Walk(longColumn, rows, Soon()), net::kOk);
    EXPECT_EQ(rows.size(), net::kMaxWalkRows);
}

TEST(AgentRequester, RepliesFromElsewhereOrForAnotherCommunityTimeOut) {
    TableAgent foreign(Objects(1));
    foreign.repliesFromElsewhere = true;
    auto requester = RequesterFor(foreign);
    snmp::Pdu response;
    EXPECT_EQ(requester.Exchange(GetOf({1, 3, 6, 1, 2, 1, 1, 5, 0}), response, net::Clock::now() + 300ms),
              net::kTimeout);
    EXPECT_GE(foreign.requests.load(), 2);  // sent again meanwhile

    TableAgent agent(Objects(1), "private");
    auto wrongCommunity = RequesterFor(agent, snmp::Version::V2c, "public");
    EXPECT_EQ(
        wrongCommunity.Exchange(GetOf({1, 3, 6, 1, 2, 1, 1, 5, 0}), response, net::Clock::now() + 300ms),
        net::kTimeout);
}

TEST(AgentRequester, NoAgentAtThePortFailsAtOnce) {
    uint16_t port = 0;
    {
        TableAgent gone({});
        port = gone.Port();
    }
    net::AgentRequester requester(Loopback(port), net::OpenAgentSocket, kQuickRetries);
    snmp::Pdu response;
    const auto start = net::Clock::now();
    EXPECT_EQ(requester.Exchange(GetOf({1, 3, 6, 1}), response, net::Clock::now() + 5s),
              net::kConnectionFailed);
    EXPECT_LT(net::Clock::now() - start, 4s);
}

// Requesters over one channel share its socket, opened once; a socket that
// failed (nothing listens at its port any more) is made anew at the next
// exchange, here towards the agent that took over.
TEST(AgentChannel, OneSocketOpenedOnceAndMadeAnewAfterItFailed) {
    auto agent = std::make_unique<TableAgent>(Objects(2));
    int opened = 0;
    uint16_t port = agent->Port();
    const auto open = [&](const net::AgentAddress& address, std::unique_ptr<net::DatagramSocket>& socket) {
        ++opened;
        net::AgentAddress target = address;
        target.port = port;
        return net::OpenAgentSocket(target, socket);
    };
    const auto channel = std::make_shared<net::AgentChannel>(Loopback(port), open);
    const snmp::Oid name = {1, 3, 6, 1, 2, 1, 1, 5, 0};
    snmp::Pdu response;
    for (int call = 0; call < 3; ++call) {
        net::AgentRequester requester(channel, kQuickRetries);
        EXPECT_EQ(requester.Exchange(GetOf(name), response, Soon()), net::kOk);
    }
    EXPECT_EQ(opened, 1);

    agent.reset();
    net::AgentRequester refused(channel, kQuickRetries);
    EXPECT_EQ(refused.Exchange(GetOf(name), response, Soon()), net::kConnectionFailed);
    agent = std::make_unique<TableAgent>(Objects(2));
    port = agent->Port();
    net::AgentRequester again(channel, kQuickRetries);
    EXPECT_EQ(again.Exchange(GetOf(name), response, Soon()), net::kOk);
    EXPECT_EQ(opened, 2);
}

TEST(AgentRequester, UnknownHostAndAgentThatDoesNotMoveForward) {
    net::AgentAddress address = Loopback(161);
    address.host = "no-such-host.invalid";
    net::AgentRequester requester(address, net::OpenAgentSocket, kQuickRetries);
    std::vector<snmp::VarBind> rows;
    EXPECT_EQ(requester.Walk(kTable, rows, Soon()), net::kHostNotFound);

    for (const auto version : {snmp::Version::V1, snmp::Version::V2c}) {
        TableAgent agent(Objects(1));
        agent.answersWithTheNameAsked = true;
        auto walker = RequesterFor(agent, version);
        EXPECT_EQ(walker.Walk(kTable, rows, Soon()), corvane::kProtocolError);
        EXPECT_EQ(walker.Sent(), 1);
    }
}

}  // namespace
