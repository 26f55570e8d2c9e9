/*
 * Keeps one global world with the connections the SNMP rows measure: a VEZAVODI context, the
 * bridge loaded directly, and two Net-SNMP peers. SetUpSnmpWorld reads the agent's state and port
 * from the env file, opens the connections, counts each side's requests through a relay, then
 * compares what the two peers read. A failure of the asynchronous peer is stored as text and
 * leaves the set-up Ready, while other failures make it Failed. TearDownSnmpWorld has to run
 * before the bridge library is released, as it still calls into it.
 */
#include "snmp_world.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "agent/agent_requester.h"
#include "corvane/result_codes.h"
#include "full_report.h"
#include "src/printer_mib.h"
#include "udp_loopback.h"

namespace vezavodi::bench {
namespace {

// Null until an agent is found running, and again after the tear-down.
std::unique_ptr<SnmpWorld> g_snmp;

bool Expect(int32_t result, const char* what) {
    if (result == QUERY_RESULT_OK) return true;
    std::fprintf(stderr, "SNMP rows: %s failed: 0x%08x\n", what, static_cast<unsigned>(result));
    return false;
}

// The value of `name` in an agent.env file ("NAME=value" lines).
std::string EnvValue(const char* path, const std::string& name) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    return {};
}

std::string Address(uint16_t port) {
    return "snmp://127.0.0.1:" + std::to_string(port);
}

bool Connect(const SnmpWorld& world, uint16_t port, VEZAVODI_HANDLE& handle) {
    // When the second call fails the handle may already be set, so callers still pass it to Close.
    return Expect(VezAvodi_Initialize(&handle, world.ppdPath.c_str()), "VezAvodi_Initialize") &&
           Expect(VezAvodi_Connect(&handle, Address(port).c_str(), nullptr), "VezAvodi_Connect");
}

void Close(VEZAVODI_HANDLE& handle) {
    if (handle == nullptr) return;
    VezAvodi_Disconnect(&handle);
    VezAvodi_Terminate(&handle);
    // Makes a second Close on the same handle do nothing.
    handle = nullptr;
}

// The SNMP requests of one report on either side, through a relay.
bool CountRequests(SnmpWorld& world) {
    snmpbridge::testing::Relay relay(world.agentPort);
    VEZAVODI_HANDLE handle = nullptr;
    bool ok = Connect(world, relay.Port(), handle);
    // Read after connecting, so that the requests of the connection are not counted as the
    // report's.
    const int64_t beforeReport = relay.requests.load();
    ReportTotals totals;
    ok = ok && Expect(ReadFullReport(handle, totals), "the report through the relay");
    // Read before Close, which keeps requests made while disconnecting out of both differences.
    const int64_t afterReport = relay.requests.load();
    // Runs whether or not the steps above succeeded, and while the relay the handle is connected
    // through still exists.
    Close(handle);
    const auto peer = NetSnmpPeer::Open(relay.Port());
    ok = ok && peer != nullptr && PeerWalks(world, *peer) > 0;
    if (!ok) {
        std::fprintf(stderr, "SNMP rows: the requests could not be counted\n");
        return false;
    }
    const int64_t afterPeer = relay.requests.load();
    // The relay's counter only needs differences: readings of 4, 30 and 52 would give 26 requests
    // for the bridge and 22 for the synchronous peer.
    world.bridgeRequestsPerReport = afterReport - beforeReport;
    world.peerRequestsPerReport = afterPeer - afterReport;
    // The asynchronous peer's row alone fails when it cannot be counted.
    const auto asyncPeer = NetSnmpAsyncPeer::Open(relay.Port());
    if (asyncPeer != nullptr && PeerWalks(world, *asyncPeer) > 0)
        world.asyncPeerRequestsPerReport = relay.requests.load() - afterPeer;
    else
        world.asyncPeerFailure = "Net-SNMP's asynchronous walks through the relay failed";
    return true;
}

// Whether the asynchronous peer reads every table whole: the bindings the
// synchronous peer reads, table by table. Else its row fails with why.
void CompareAsyncPeer(SnmpWorld& world) {
    if (world.asyncPeer == nullptr)
        world.asyncPeerFailure = "Net-SNMP's asynchronous session could not be opened";
    // An earlier reason, such as a failed count, is kept, and the walks are not made.
    if (!world.asyncPeerFailure.empty()) return;
    constexpr int32_t kRepetitions = snmpbridge::net::kBulkRepetitions;
    std::vector<PeerBinding> walked, walkedAtOnce;
    const int64_t objects = world.peer->WalkTables(world.tables, kRepetitions, &walked);
    const int64_t objectsAtOnce = world.asyncPeer->WalkTables(world.tables, kRepetitions, &walkedAtOnce);
    // The vectors must agree in order as well as in name, type and value. An empty or failed
    // synchronous walk also counts as a mismatch, since two empty results would otherwise compare
    // equal.
    if (objectsAtOnce < 0)
        world.asyncPeerFailure = "Net-SNMP's asynchronous walks failed";
    else if (objects <= 0 || walked != walkedAtOnce)
        world.asyncPeerFailure =
            "Net-SNMP's asynchronous walks read other bindings than its synchronous ones";
    if (!world.asyncPeerFailure.empty())
        std::fprintf(stderr, "SNMP rows: %s (%lld objects, %lld one table after another)\n",
                     world.asyncPeerFailure.c_str(), static_cast<long long>(objectsAtOnce),
                     static_cast<long long>(objects));
}

}  // namespace

int32_t BridgeSession(SnmpWorld& world) {
    const corvane::EntryPointTable& bridge = world.bridge->entryPoints();
    AttributeHandle attribute{};
    const int32_t opened = bridge.ATTR_openSession(&world.bridgeServer, &attribute, nullptr);
    // With no session opened there is nothing to close, so the opening's code is returned;
    // otherwise the result is that of the close.
    if (opened != corvane::kOk) return opened;
    return bridge.ATTR_closeSession(&attribute, nullptr);
}

int64_t PeerWalks(const SnmpWorld& world, NetSnmpPeer& peer) {
    // Uses the bridge's own repetition count, so that both sides ask for equally large replies.
    return peer.WalkTables(world.tables, snmpbridge::net::kBulkRepetitions);
}

int64_t PeerWalks(const SnmpWorld& world, NetSnmpAsyncPeer& peer) {
    return peer.WalkTables(world.tables, snmpbridge::net::kBulkRepetitions);
}

SnmpSetUp SetUpSnmpWorld(BenchFiles& files) {
    const char* env = std::getenv(kSnmpAgentVariable);
    if (env == nullptr || *env == '\0') {
        std::fprintf(stderr,
                     "vezavodi_bench: %s is not set: the SNMP bridge rows are skipped "
                     "(scripts/bench.sh starts an agent on loopback and sets it)\n",
                     kSnmpAgentVariable);
        return SnmpSetUp::Absent;
    }
    const std::string state = EnvValue(env, "SNMP_AGENT");
    if (state != "running") {
        std::fprintf(stderr, "vezavodi_bench: SNMP agent %s: the SNMP bridge rows are skipped\n",
                     state.empty() ? "not started" : state.c_str());
        return SnmpSetUp::Absent;
    }
    // Stored before anything is opened, so that after Failed the tear-down can still release what
    // was set up.
    g_snmp = std::make_unique<SnmpWorld>();
    SnmpWorld& world = *g_snmp;
    // A missing or non-numeric port becomes 0; the peers are then not opened and the set-up ends
    // as Failed.
    world.agentPort = static_cast<uint16_t>(std::atoi(EnvValue(env, "SNMP_PORT").c_str()));
    world.agentAddress = Address(world.agentPort);
    world.ppdPath = files.AddLibraryCopy("libsnmpbridge.so", kSnmpBridgeBase);
    std::string bridgePath = world.ppdPath;
    // Swaps the last four characters of the copy's path for the library's suffix, so the path must
    // have at least four.
    bridgePath.replace(bridgePath.size() - 4, 4, ".RPC");
    world.bridge = std::make_unique<DirectLibrary>(bridgePath);
    files.WritePageSizeFile(kSnmpBridgeBase, ReadTextFile(VEZAVODI_BENCH_SNMP_PAGE_SIZES));
    namespace mib = snmpbridge::mib;
    for (const snmpbridge::snmp::Oid* entry :
         {&mib::kPrtInputEntry, &mib::kPrtOutputEntry, &mib::kPrtMarkerSuppliesEntry,
          &mib::kPrtMarkerColorantEntry, &mib::kPrtMediaPathEntry, &mib::kFinDeviceEntry})
        world.tables.push_back(*entry);
    if (world.agentPort != 0) {
        world.peer = NetSnmpPeer::Open(world.agentPort);
        world.asyncPeer = NetSnmpAsyncPeer::Open(world.agentPort);
    }
    // bound() is tested first, so the entry points are called only when the library was bound.
    const bool bridgeConnected = world.bridge->bound() && world.bridge->entryPoints().INIT_connectToServer(
                                                              Address(world.agentPort).c_str(),
                                                              &world.bridgeServer, nullptr) == corvane::kOk;
    if (!bridgeConnected || world.peer == nullptr || !Connect(world, world.agentPort, world.handle) ||
        !CountRequests(world)) {
        return SnmpSetUp::Failed;
    }
    // Comes last because it needs the open synchronous peer and any failure CountRequests has
    // recorded.
    CompareAsyncPeer(world);
    return SnmpSetUp::Ready;
}

void TearDownSnmpWorld() {
    if (g_snmp) Close(g_snmp->handle);
    // A host name that is set marks a server handle that was connected; the disconnect goes
    // through the library, so it must precede the reset.
    if (g_snmp && g_snmp->bridge && g_snmp->bridgeServer.HostName != nullptr)
        g_snmp->bridge->entryPoints().INIT_disconnectFromServer(&g_snmp->bridgeServer, nullptr);
    g_snmp.reset();
}

SnmpWorld* Snmp() {
    return g_snmp.get();
}

}  // namespace vezavodi::bench
