// vezavodi_bench: what VEZAVODI adds over calling the communication library
// directly. Sets up the shared files, contexts and direct handles once, then
// runs Google Benchmark with its usual command line (see scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_world.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!vezavodi::bench::SetUpWorld()) {
        std::fprintf(stderr, "vezavodi_bench: setup failed\n");
        vezavodi::bench::TearDownWorld();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vezavodi::bench::TearDownWorld();
    return 0;
}
