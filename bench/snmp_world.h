// The SNMP bridge rows: a full report through VEZAVODI and the SNMP bridge
// ("FullReport/snmp_bridge") next to a Net-SNMP session in this process
// walking the same tables with the same GetBulks, one table after another
// ("FullReport/netsnmp") and all at once through Net-SNMP's asynchronous
// interface ("FullReport/netsnmp_async"), against the agent named by the
// agent.env file in VEZAVODI_BENCH_SNMP_AGENT (written by
// tests/fixtures/snmp_agent/snmp-agent.sh). The SNMP requests each side makes
// per report are counted once through a loopback relay, and the asynchronous
// peer's bindings are compared with the synchronous peer's once.
// "FullReport/snmp_bridge_session" opens and closes the bridge's attribute
// session directly (no VEZAVODI, no keys asked): the bridge's walks of the
// same tables, with their decoding and its trays and colorants.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "ber/snmp_message.h"
#include "direct_library.h"
#include "netsnmp_async_peer.h"
#include "netsnmp_peer.h"
#include "vezavodi.h"

namespace vezavodi::bench {

constexpr const char* kSnmpAgentVariable = "VEZAVODI_BENCH_SNMP_AGENT";
constexpr const char* kSnmpBridgeBase = "VZSNMP";

struct SnmpWorld {
    uint16_t agentPort = 0;
    std::string agentAddress;  // snmp://127.0.0.1:<agentPort>
    std::string ppdPath;
    VEZAVODI_HANDLE handle = nullptr;             // connected to the agent, no session open
    std::vector<snmpbridge::snmp::Oid> tables;    // the entries a report walks
    std::unique_ptr<NetSnmpPeer> peer;            // a session with the agent
    std::unique_ptr<NetSnmpAsyncPeer> asyncPeer;  // another, walking the tables at once
    std::string asyncPeerFailure;  // why its row fails (not opened, not counted, other bindings); else empty
    std::unique_ptr<DirectLibrary> bridge;  // the same copy of the bridge, loaded directly
    CorvaneServerHandle bridgeServer{};     // connected to the agent through it
    int64_t bridgeRequestsPerReport = -1;
    int64_t peerRequestsPerReport = -1;
    int64_t asyncPeerRequestsPerReport = -1;
};

enum class SnmpSetUp { Absent, Ready, Failed };

// Sets the SNMP world up when the variable names an agent.env of a running
// agent. Absent (no variable, or the agent skipped) and Failed come with a
// message on stderr.
SnmpSetUp SetUpSnmpWorld(BenchFiles& files);
void TearDownSnmpWorld();
SnmpWorld* Snmp();
// The bridge's attribute session opened and closed through `bridge`'s entry points.
int32_t BridgeSession(SnmpWorld& world);
// The peer's walks of every table of the report: the objects found, or -1.
int64_t PeerWalks(const SnmpWorld& world, NetSnmpPeer& peer);
int64_t PeerWalks(const SnmpWorld& world, NetSnmpAsyncPeer& peer);
void RegisterSnmpBenchmarks();

}  // namespace vezavodi::bench
