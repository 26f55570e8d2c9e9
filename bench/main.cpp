// vezavodi_bench: what VEZAVODI adds over calling the communication library
// directly. Sets up the shared files, contexts and direct handles once, then
// runs Google Benchmark with its usual command line (see scripts/bench.sh).
// The IPP bridge rows run only when VEZAVODI_BENCH_PRINTER_URI names a printer,
// the SNMP bridge rows only when VEZAVODI_BENCH_SNMP_AGENT names a running agent.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_world.h"
#ifdef VEZAVODI_BENCH_WITH_BRIDGE
#include "bridge_benchmarks.h"
#include "bridge_world.h"
#include "child_process_benchmarks.h"
#include "thread_benchmarks.h"
#endif
#ifdef VEZAVODI_BENCH_WITH_SNMP
#include "snmp_world.h"
#endif

namespace {

void TearDown() {
#ifdef VEZAVODI_BENCH_WITH_SNMP
    vezavodi::bench::TearDownSnmpWorld();
#endif
#ifdef VEZAVODI_BENCH_WITH_BRIDGE
    vezavodi::bench::TearDownBridgeWorld();
#endif
    vezavodi::bench::TearDownWorld();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!vezavodi::bench::SetUpWorld()) {
        std::fprintf(stderr, "vezavodi_bench: setup failed\n");
        TearDown();
        return 1;
    }
#ifdef VEZAVODI_BENCH_WITH_BRIDGE
    switch (vezavodi::bench::SetUpBridgeWorld(vezavodi::bench::World().files)) {
        case vezavodi::bench::BridgeSetUp::Ready:
            vezavodi::bench::RegisterBridgeBenchmarks();
            vezavodi::bench::RegisterBridgeThreadBenchmarks();
            vezavodi::bench::RegisterChildProcessBenchmarks(*vezavodi::bench::Bridge(),
                                                            vezavodi::bench::World().files);
            break;
        case vezavodi::bench::BridgeSetUp::Absent:
            break;
        case vezavodi::bench::BridgeSetUp::Failed:
            std::fprintf(stderr, "vezavodi_bench: setup of the IPP bridge rows failed\n");
            TearDown();
            return 1;
    }
#endif
#ifdef VEZAVODI_BENCH_WITH_SNMP
    switch (vezavodi::bench::SetUpSnmpWorld(vezavodi::bench::World().files)) {
        case vezavodi::bench::SnmpSetUp::Ready:
            vezavodi::bench::RegisterSnmpBenchmarks();
            break;
        case vezavodi::bench::SnmpSetUp::Absent:
            break;
        case vezavodi::bench::SnmpSetUp::Failed:
            std::fprintf(stderr, "vezavodi_bench: setup of the SNMP bridge rows failed\n");
            TearDown();
            return 1;
    }
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TearDown();
    return 0;
}
