// The rows of a new process's first ipps report made by a child process per
// iteration (child_process_benchmarks.cpp), registered once the bridge world
// is set up.
#pragma once

#include "bench_files.h"
#include "bridge_world.h"

namespace vezavodi::bench {

// Runs each side's child once (uncounted: the bridge child's pins are set
// there) and registers the rows.
void RegisterChildProcessBenchmarks(const BridgeWorld& world, const BenchFiles& files);

}  // namespace vezavodi::bench
