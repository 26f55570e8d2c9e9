// The bridge rows (bridge_benchmarks.cpp), registered once the bridge world is set up.
#pragma once

namespace vezavodi::bench {

void RegisterBridgeBenchmarks();

}  // namespace vezavodi::bench
