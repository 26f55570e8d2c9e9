// Full report cycles on many threads at once (thread_benchmarks.cpp): the
// simulator rows are registered with the others; the bridges' rows once
// their worlds are set up (the SNMP bridge's in snmp_benchmarks.cpp).
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace vezavodi::bench {

// One thread's part of a row: a context of its own on `ppdPath`, connected to
// `server`, reading full reports until the row ends (a failure marks the row
// failed and lets the other threads end).
void RunCycles(benchmark::State& state, const std::string& ppdPath, const char* server);
// The row's thread counts: 1, 2, 8 and 32, in wall-clock time.
void WithThreadCounts(benchmark::internal::Benchmark* row);

void RegisterBridgeThreadBenchmarks();

}  // namespace vezavodi::bench
