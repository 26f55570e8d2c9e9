// A benchmark counter: heap allocations per iteration of the timed loop.
#pragma once

#include <benchmark/benchmark.h>

#include "allocation_counter.h"

namespace vezavodi::bench {

// The difference covers the object's whole lifetime and all threads, so it should enclose only the
// timed loop: whatever else allocates meanwhile is counted too.
class AllocationsPerIteration {
public:
    explicit AllocationsPerIteration(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
    ~AllocationsPerIteration() {
        // The average divides by the iterations run: 3000 allocations over 1000 iterations are
        // reported as 3.
        state_.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocationCount() - start_),
                                                       benchmark::Counter::kAvgIterations);
    }
    AllocationsPerIteration(const AllocationsPerIteration&) = delete;
    AllocationsPerIteration& operator=(const AllocationsPerIteration&) = delete;

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

}  // namespace vezavodi::bench
