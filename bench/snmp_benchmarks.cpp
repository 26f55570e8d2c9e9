// A full report through VEZAVODI and the SNMP bridge next to a Net-SNMP
// session in this process walking the same tables with the same GetBulks,
// against the same agent: one table after another with synchronous requests,
// and all tables at once through Net-SNMP's asynchronous interface.
// Wall-clock time (the agent's work counts), the client's CPU time and its
// heap allocations per report; and the bridge's attribute session alone (its
// walks of the tables), opened directly.
#include <benchmark/benchmark.h>

#include "corvane/result_codes.h"
#include "full_report_benchmark.h"
#include "snmp_world.h"
#include "thread_benchmarks.h"

namespace vezavodi::bench {
namespace {

void FullReport_snmp_bridge(benchmark::State& state) {
    SnmpWorld& world = *Snmp();
    TimeFullReports(state, world.handle, "the full report through the SNMP bridge", "snmp_requests",
                    world.bridgeRequestsPerReport);
}

void FullReport_snmp_bridge_session(benchmark::State& state) {
    SnmpWorld& world = *Snmp();
    if (BridgeSession(world) != corvane::kOk) {
        state.SkipWithError("the bridge's attribute session");
        return;
    }
    {
        AllocationsPerIteration allocations(state);
        for (auto _ : state) benchmark::DoNotOptimize(BridgeSession(world));
    }
    SetRequestCounter(state, "snmp_requests", world.bridgeRequestsPerReport);
}

void FullReport_netsnmp(benchmark::State& state) {
    SnmpWorld& world = *Snmp();
    if (PeerWalks(world, *world.peer) <= 0) {
        state.SkipWithError("Net-SNMP's walks of the report's tables");
        return;
    }
    {
        AllocationsPerIteration allocations(state);
        for (auto _ : state) benchmark::DoNotOptimize(PeerWalks(world, *world.peer));
    }
    SetRequestCounter(state, "snmp_requests", world.peerRequestsPerReport);
}

void FullReport_netsnmp_async(benchmark::State& state) {
    SnmpWorld& world = *Snmp();
    if (!world.asyncPeerFailure.empty() || PeerWalks(world, *world.asyncPeer) <= 0) {
        state.SkipWithError(world.asyncPeerFailure.empty()
                                ? "Net-SNMP's asynchronous walks of the report's tables"
                                : world.asyncPeerFailure.c_str());
        return;
    }
    {
        AllocationsPerIteration allocations(state);
        for (auto _ : state) benchmark::DoNotOptimize(PeerWalks(world, *world.asyncPeer));
    }
    SetRequestCounter(state, "snmp_requests", world.asyncPeerRequestsPerReport);
}

// Each thread its own context and connection to the agent: the bridge
// scales until the agent (one snmpd process) is what the threads wait for.
void Threads_snmp_bridge(benchmark::State& state) {
    const SnmpWorld& world = *Snmp();
    RunCycles(state, world.ppdPath, world.agentAddress.c_str());
}

}  // namespace

void RegisterSnmpBenchmarks() {
    benchmark::RegisterBenchmark("FullReport/snmp_bridge", FullReport_snmp_bridge)->UseRealTime();
    benchmark::RegisterBenchmark("FullReport/snmp_bridge_session", FullReport_snmp_bridge_session)
        ->UseRealTime();
    benchmark::RegisterBenchmark("FullReport/netsnmp", FullReport_netsnmp)->UseRealTime();
    benchmark::RegisterBenchmark("FullReport/netsnmp_async", FullReport_netsnmp_async)->UseRealTime();
    benchmark::RegisterBenchmark("Threads/snmp_bridge", Threads_snmp_bridge)->Apply(WithThreadCounts);
}

}  // namespace vezavodi::bench
