// The SNMP bridge rows: a full report through VEZAVODI and the SNMP bridge
// ("FullReport/snmp_bridge") next to Net-SNMP's snmpbulkwalk of the same
// tables ("FullReport/snmpbulkwalk", one process per table), against the
// agent named by the agent.env file in VEZAVODI_BENCH_SNMP_AGENT (written by
// scripts/snmp-agent.sh). The SNMP requests each side makes per report are
// counted once through a loopback relay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_files.h"
#include "vezavodi.h"

namespace vezavodi::bench {

constexpr const char* kSnmpAgentVariable = "VEZAVODI_BENCH_SNMP_AGENT";
constexpr const char* kSnmpBridgeBase = "VZSNMP";

struct SnmpWorld {
    uint16_t agentPort = 0;
    std::string ppdPath;
    VEZAVODI_HANDLE handle = nullptr;  // connected to the agent, no session open
    std::vector<std::string> tables;   // the entries a report walks, dotted
    int64_t bridgeRequestsPerReport = -1;
    int64_t bulkwalkRequestsPerReport = -1;
};

enum class SnmpSetUp { Absent, Ready, Failed };

// Sets the SNMP world up when the variable names an agent.env of a running
// agent. Absent (no variable, or the agent skipped) and Failed come with a
// message on stderr.
SnmpSetUp SetUpSnmpWorld(BenchFiles& files);
void TearDownSnmpWorld();
SnmpWorld* Snmp();
// snmpbulkwalk of every table of the report on the agent at `port`, one
// process each; whether all ended well.
bool BulkWalks(const SnmpWorld& world, uint16_t port);
void RegisterSnmpBenchmarks();

}  // namespace vezavodi::bench
