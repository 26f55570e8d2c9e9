// A full status report through VEZAVODI and the IPP bridge next to one
// Get-Printer-Attributes request made directly with libcups, against the same
// printer ("FullReport/bridge" and "FullReport/libcups"). Both keep their
// connection across iterations. They are registered only when the bridge
// world is set up, and measure wall-clock time (the printer's work counts).
#include "bridge_benchmarks.h"

#include <benchmark/benchmark.h>

#include "bridge_world.h"
#include "full_report_benchmark.h"

namespace vezavodi::bench {
namespace {

void FullReport_bridge(benchmark::State& state) {
    BridgeWorld& world = *Bridge();
    TimeFullReports(state, world.handle, "the full report through the bridge", "ipp_requests",
                    world.bridgeRequestsPerReport);
}

void FullReport_libcups(benchmark::State& state) {
    BridgeWorld& world = *Bridge();
    if (world.cups->GetPrinterAttributes(world.requestedAttributes) <= 0) {
        state.SkipWithError("Get-Printer-Attributes with libcups");
        return;
    }
    {
        AllocationsPerIteration allocations(state);
        for (auto _ : state)
            benchmark::DoNotOptimize(world.cups->GetPrinterAttributes(world.requestedAttributes));
    }
    SetRequestCounter(state, "ipp_requests", world.cupsRequestsPerReport);
}

}  // namespace

void RegisterBridgeBenchmarks() {
    benchmark::RegisterBenchmark("FullReport/bridge", FullReport_bridge)->UseRealTime();
    benchmark::RegisterBenchmark("FullReport/libcups", FullReport_libcups)->UseRealTime();
}

}  // namespace vezavodi::bench
