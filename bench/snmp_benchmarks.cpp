// A full report through VEZAVODI and the SNMP bridge next to Net-SNMP's
// snmpbulkwalk of the same tables, against the same agent. Wall-clock time:
// the agent's work counts, and so does starting snmpbulkwalk once per table.
#include <benchmark/benchmark.h>

#include "full_report_benchmark.h"
#include "snmp_world.h"

namespace vezavodi::bench {
namespace {

void FullReport_snmp_bridge(benchmark::State& state) {
    SnmpWorld& world = *Snmp();
    TimeFullReports(state, world.handle, "the full report through the SNMP bridge", "snmp_requests",
                    world.bridgeRequestsPerReport);
}

void FullReport_snmpbulkwalk(benchmark::State& state) {
    SnmpWorld& world = *Snmp();
    if (!BulkWalks(world, world.agentPort)) {
        state.SkipWithError("snmpbulkwalk of the report's tables");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(BulkWalks(world, world.agentPort));
    SetRequestCounter(state, "snmp_requests", world.bulkwalkRequestsPerReport);
}

}  // namespace

void RegisterSnmpBenchmarks() {
    benchmark::RegisterBenchmark("FullReport/snmp_bridge", FullReport_snmp_bridge)->UseRealTime();
    benchmark::RegisterBenchmark("FullReport/snmpbulkwalk", FullReport_snmpbulkwalk)->UseRealTime();
}

}  // namespace vezavodi::bench
