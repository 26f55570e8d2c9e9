// A full report through VEZAVODI and the SNMP bridge next to Net-SNMP's
// snmpbulkwalk of the same tables, against the same agent. Wall-clock time:
// the agent's work counts, and so does starting snmpbulkwalk once per table.
#include <benchmark/benchmark.h>

#include "allocations_per_iteration.h"
#include "full_report.h"
#include "snmp_world.h"

namespace vezavodi::bench {
namespace {

void SetRequestCounter(benchmark::State& state, int64_t requests) {
    state.counters["snmp_requests"] = benchmark::Counter(static_cast<double>(requests));
}

void FullReport_snmp_bridge(benchmark::State& state) {
    SnmpWorld& world = *Snmp();
    ReportTotals totals;
    if (ReadFullReport(world.handle, totals) != QUERY_RESULT_OK || totals.trays + totals.colorants == 0) {
        state.SkipWithError("the full report through the SNMP bridge");
        return;
    }
    {
        AllocationsPerIteration allocations(state);
        for (auto _ : state) {
            benchmark::DoNotOptimize(ReadFullReport(world.handle, totals));
            benchmark::ClobberMemory();
        }
    }
    SetRequestCounter(state, world.bridgeRequestsPerReport);
}

void FullReport_snmpbulkwalk(benchmark::State& state) {
    SnmpWorld& world = *Snmp();
    if (!BulkWalks(world, world.agentPort)) {
        state.SkipWithError("snmpbulkwalk of the report's tables");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(BulkWalks(world, world.agentPort));
    SetRequestCounter(state, world.bulkwalkRequestsPerReport);
}

}  // namespace

void RegisterSnmpBenchmarks() {
    benchmark::RegisterBenchmark("FullReport/snmp_bridge", FullReport_snmp_bridge)->UseRealTime();
    benchmark::RegisterBenchmark("FullReport/snmpbulkwalk", FullReport_snmpbulkwalk)->UseRealTime();
}

}  // namespace vezavodi::bench
