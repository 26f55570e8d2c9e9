// Requests against an agent of our own on loopback: retransmission after
// lost datagrams, duplicates and stale or foreign replies dropped, walks with
// GetBulk (v2c) and GetNext (v1), several walks in flight together, and the
// failures.
#include "agent/agent_requester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "udp_loopback.h"
#include "usm_test_engine.h"

namespace net = snmpbridge::net;
namespace snmp = snmpbridge::snmp;
using snmpbridge::testing::LoopbackUdp;
using snmpbridge::testing::TableAgent;
using snmpbridge::testing::TestEngine;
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

// --- walks in flight together ---------------------------------------------------

// Four tables of the Printer MIB as a session walks them: in GetBulks of 32,
// inputs (80 bindings) take three, outputs (3) one, supplies (40) two and
// media paths (1) one: seven requests.
const snmp::Oid kInputs = {1, 3, 6, 1, 2, 1, 43, 8, 2, 1};
const snmp::Oid kOutputs = {1, 3, 6, 1, 2, 1, 43, 9, 2, 1};
const snmp::Oid kSupplies = {1, 3, 6, 1, 2, 1, 43, 11, 1, 1};
const snmp::Oid kMediaPaths = {1, 3, 6, 1, 2, 1, 43, 13, 4, 1};
const snmp::Oid* const kFourTables[] = {&kInputs, &kOutputs, &kSupplies, &kMediaPaths};
constexpr uint32_t kSuppliesGroup = 11;
constexpr int kRequestsOfFourTables = 7;

std::map<snmp::Oid, snmp::Value> FourTables() {
    std::map<snmp::Oid, snmp::Value> objects;
    const auto add = [&](const snmp::Oid& entry, uint32_t columns, uint32_t rows) {
        for (uint32_t column = 2; column < 2 + columns; ++column) {
            for (uint32_t row = 1; row <= rows; ++row) {
                snmp::Oid name = entry;
                name.insert(name.end(), {column, 1, row});
                objects[name] = snmp::Value::Int(static_cast<int32_t>(entry[7] * 10000 + column * 100 + row));
            }
        }
    };
    add(kInputs, 2, 40);
    add(kOutputs, 1, 3);
    add(kSupplies, 2, 20);
    add(kMediaPaths, 1, 1);
    objects[{1, 3, 6, 1, 2, 1, 43, 14, 1, 1, 1, 1}] = snmp::Value::Int(1);  // after the last table
    return objects;
}

std::vector<net::TableWalk> WalksOf(const snmp::Oid* const (&roots)[4]) {
    std::vector<net::TableWalk> walks;
    for (const snmp::Oid* root : roots) walks.emplace_back(*root);
    return walks;
}

// Each walk has its table's bindings, each once, in order.
void ExpectWhole(const std::vector<net::TableWalk>& walks, const std::map<snmp::Oid, snmp::Value>& objects) {
    for (const net::TableWalk& walk : walks) {
        SCOPED_TRACE(walk.root[7]);
        EXPECT_EQ(walk.result, net::kOk);
        std::vector<std::pair<snmp::Oid, int32_t>> expected, read;
        for (const auto& [name, value] : objects) {
            if (snmp::OidStartsWith(name, walk.root)) expected.emplace_back(name, value.integer);
        }
        for (const snmp::VarBind& row : walk.rows) read.emplace_back(row.name, row.value.integer);
        EXPECT_EQ(read, expected);
    }
}

// What a request asked, whatever its request id: the datagrams of a schedule.
using Asked = std::tuple<snmp::PduType, snmp::Oid, int32_t>;

// The requests the agent received, each request id once (a retransmission
// is the same datagram), sorted.
std::vector<Asked> DistinctRequests(const TableAgent& agent) {
    std::vector<Asked> asked;
    std::vector<int32_t> seen;
    for (const auto& received : agent.ReceivedRequests()) {
        if (std::find(seen.begin(), seen.end(), received.requestId) != seen.end()) continue;
        seen.push_back(received.requestId);
        asked.emplace_back(received.type, received.name, received.repetitions);
    }
    std::sort(asked.begin(), asked.end());
    return asked;
}

constexpr net::RetryPolicy kPatientRetries{200ms, 400ms};

// The walks together send the requests each walk sends alone, whatever the
// agent does to the datagrams; every reply lands in its own walk.
TEST(AgentRequesterTogether, EachWalkWholeAndTheSameRequestsAsOneByOne) {
    const auto objects = FourTables();
    std::vector<Asked> oneByOne;
    {
        TableAgent agent(objects);
        net::AgentRequester requester(Loopback(agent.Port()), net::OpenAgentSocket, kPatientRetries);
        for (const snmp::Oid* root : kFourTables) {
            std::vector<snmp::VarBind> rows;
            ASSERT_EQ(requester.Walk(*root, rows, Soon()), net::kOk);
        }
        EXPECT_EQ(requester.Sent(), kRequestsOfFourTables);
        oneByOne = DistinctRequests(agent);
    }
    struct Case {
        const char* what;
        void (*fault)(TableAgent&);
        int resent;  // requests sent again
    };
    const Case cases[] = {
        {"no fault", [](TableAgent&) {}, 0},
        {"replies in the reverse order", [](TableAgent& agent) { agent.reversedReplies = 4; }, 0},
        {"one walk's request lost",
         [](TableAgent& agent) { agent.loseFirstRequestForPrinterMibGroup = kSuppliesGroup; }, 1},
        {"a reply lost", [](TableAgent& agent) { agent.faults.dropReplies = 1; }, 1},
        {"duplicate and stale replies",
         [](TableAgent& agent) {
             agent.faults.duplicateReplies = true;
             agent.staleReplyFirst = true;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableAgent agent(objects);
        c.fault(agent);
        net::AgentRequester requester(Loopback(agent.Port()), net::OpenAgentSocket, kPatientRetries);
        auto walks = WalksOf(kFourTables);
        requester.WalkTogether(walks, Soon());
        ExpectWhole(walks, objects);
        EXPECT_EQ(requester.Sent(), kRequestsOfFourTables + c.resent);
        EXPECT_EQ(DistinctRequests(agent), oneByOne);
    }
}

// A walk whose request is lost waits alone: the others finish before it is
// sent again, with its request id.
TEST(AgentRequesterTogether, ALostRequestIsSentAgainWhileTheOtherWalksFinish) {
    const auto objects = FourTables();
    TableAgent agent(objects);
    agent.loseFirstRequestForPrinterMibGroup = kSuppliesGroup;
    net::AgentRequester requester(Loopback(agent.Port()), net::OpenAgentSocket, kPatientRetries);
    auto walks = WalksOf(kFourTables);
    requester.WalkTogether(walks, Soon());
    ExpectWhole(walks, objects);
    const auto received = agent.ReceivedRequests();
    const auto isSupplies = [](const TableAgent::Received& r) {
        return snmp::OidStartsWith(r.name, kSupplies);
    };
    const auto lost = std::find_if(received.begin(), received.end(), isSupplies);
    ASSERT_NE(lost, received.end());
    const auto again = std::find_if(lost + 1, received.end(), isSupplies);
    ASSERT_NE(again, received.end());
    EXPECT_EQ(again->requestId, lost->requestId);
    EXPECT_TRUE(std::none_of(again, received.end(), [&](const auto& r) { return !isSupplies(r); }))
        << "the other walks waited for the lost request";
}

// tooBig halves the repetitions of the walk it answers, and only its.
TEST(AgentRequesterTogether, TooBigHalvesOnlyThatWalksRepetitions) {
    const auto objects = FourTables();
    TableAgent agent(objects);
    agent.tooBigForPrinterMibGroup = kSuppliesGroup;
    net::AgentRequester requester(Loopback(agent.Port()), net::OpenAgentSocket, kPatientRetries);
    auto walks = WalksOf(kFourTables);
    requester.WalkTogether(walks, Soon());
    ExpectWhole(walks, objects);
    std::vector<int32_t> supplies;
    for (const auto& received : agent.ReceivedRequests()) {
        if (snmp::OidStartsWith(received.name, kSupplies)) {
            supplies.push_back(received.repetitions);
        } else {
            EXPECT_EQ(received.repetitions, net::kBulkRepetitions);
        }
    }
    // 32 and 16 refused, then 40 bindings in fives of 8 and one past the end.
    EXPECT_EQ(supplies, (std::vector<int32_t>{32, 16, 8, 8, 8, 8, 8, 8}));
}

// An error status ends its own walk; the socket or the deadline ends every one.
TEST(AgentRequesterTogether, FailuresEndTheirWalkOrEveryWalk) {
    const auto objects = FourTables();
    {
        TableAgent agent(objects);
        agent.genErrForPrinterMibGroup = kSuppliesGroup;
        net::AgentRequester requester(Loopback(agent.Port()), net::OpenAgentSocket, kPatientRetries);
        auto walks = WalksOf(kFourTables);
        requester.WalkTogether(walks, Soon());
        EXPECT_EQ(walks[2].result, corvane::kGeneralFailure);
        std::vector<net::TableWalk> others;
        for (const std::size_t walk : {0, 1, 3}) others.push_back(walks[walk]);
        ExpectWhole(others, objects);
    }
    uint16_t port = 0;
    {
        TableAgent gone({});
        port = gone.Port();
    }
    TableAgent silent(objects);
    silent.repliesFromElsewhere = true;
    const struct {
        const char* what;
        uint16_t port;
        int32_t result;
    } everyWalk[] = {{"nobody at the port", port, net::kConnectionFailed},
                     {"no reply before the deadline", silent.Port(), net::kTimeout}};
    for (const auto& c : everyWalk) {
        SCOPED_TRACE(c.what);
        net::AgentRequester requester(Loopback(c.port), net::OpenAgentSocket, kQuickRetries);
        auto walks = WalksOf(kFourTables);
        requester.WalkTogether(walks, net::Clock::now() + 500ms);
        for (const auto& walk : walks) EXPECT_EQ(walk.result, c.result);
    }
}

// --- SNMPv3: several requests in flight -----------------------------------------

// An SNMPv3 agent for the user of TestEngine: discovery, then authPriv
// requests answered from a table (as TableAgent answers them over v2c).
class UsmTableAgent final : public LoopbackUdp {
public:
    explicit UsmTableAgent(std::map<snmp::Oid, snmp::Value> objects)
        : model_(std::move(objects)), engine_(snmpbridge::usm::kDefaultAuthProtocol) {
        Start();
    }
    ~UsmTableAgent() override { Stop(); }

    snmpbridge::usm::UsmUser User() const { return engine_.User(); }

    // The next N requests answered with an authenticated report that they
    // were outside the time window.
    std::atomic<int> outsideTimeWindow{0};
    // The first N replies held and then sent the last first; every reply sent twice.
    std::atomic<int> reversedFirstReplies{0};
    std::atomic<bool> duplicateReplies{false};

private:
    void OnDatagram(const std::string& datagram, const void* from) override {
        snmp::UsmMessage request;
        if (!snmp::DecodeUsm(datagram, request).ok) return;
        if (request.security.engineId.empty()) {
            SendTo(engine_.DiscoveryReport(request.messageId), from);
            return;
        }
        snmp::ScopedPdu scoped;
        if (!engine_.Read(datagram, request, scoped)) return;
        if (outsideTimeWindow.fetch_sub(1) > 0) {
            SendTo(engine_.Reply(request.messageId, TestEngine::StatReport(2), false), from);
            return;
        }
        snmp::Message asked;
        asked.version = snmp::Version::V2c;
        asked.community = "public";
        asked.pdu = scoped.pdu;
        const std::string reply = engine_.Reply(request.messageId, model_.Answer(asked).pdu);
        const int copies = duplicateReplies ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) held_.push_back(reply);
        if (static_cast<int>(held_.size()) < reversedFirstReplies * copies) return;
        reversedFirstReplies = 0;
        for (auto held = held_.rbegin(); held != held_.rend(); ++held) SendTo(*held, from);
        held_.clear();
    }

    TableAgent model_;  // answers the PDUs (its own socket stays unused)
    TestEngine engine_;
    std::vector<std::string> held_;
};

net::AgentRequester V3RequesterFor(const UsmTableAgent& agent) {
    net::AgentAddress address = Loopback(agent.Port(), snmp::Version::V3);
    address.user = agent.User();
    return net::AgentRequester(address, net::OpenAgentSocket, kPatientRetries);
}

// After the discovery, alone, every walk has its own message in flight;
// replies in another order, duplicated, land in their own walks; a report of
// the time window sends that one request again, once.
TEST(AgentRequesterTogether, V3WalksTogetherEachWithItsOwnMessages) {
    const auto objects = FourTables();
    const struct {
        const char* what;
        int reversed;
        bool duplicates;
        int outsideTimeWindow;
        int resent;
    } cases[] = {
        {"in order", 0, false, 0, 0},
        {"replies in the reverse order, each twice", 4, true, 0, 0},
        {"two requests outside the time window", 0, false, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UsmTableAgent agent(objects);
        agent.reversedFirstReplies = c.reversed;
        agent.duplicateReplies = c.duplicates;
        agent.outsideTimeWindow = c.outsideTimeWindow;
        auto requester = V3RequesterFor(agent);
        auto walks = WalksOf(kFourTables);
        requester.WalkTogether(walks, Soon());
        ExpectWhole(walks, objects);
        EXPECT_EQ(requester.Sent(), 1 + kRequestsOfFourTables + c.resent);
    }
    // An agent that keeps reporting the time window: each walk's request is
    // sent twice, then ends.
    UsmTableAgent agent(objects);
    agent.outsideTimeWindow = 1000;
    auto requester = V3RequesterFor(agent);
    auto walks = WalksOf(kFourTables);
    requester.WalkTogether(walks, Soon());
    for (const auto& walk : walks) EXPECT_EQ(walk.result, corvane::kProtocolError);
    EXPECT_EQ(requester.Sent(), 1 + 2 * 4);
}

}  // namespace
