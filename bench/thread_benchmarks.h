// Full report cycles on many threads at once (thread_benchmarks.cpp): the
// simulator rows are registered with the others; the bridge rows once the
// bridge world is set up.
#pragma once

namespace vezavodi::bench {

void RegisterBridgeThreadBenchmarks();

}  // namespace vezavodi::bench
