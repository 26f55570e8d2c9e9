// The timed loop both bridges' full-report rows share: one report first (the
// row is skipped with `failure` when it fails or finds neither trays nor
// colorants), then reports with their allocations, and the requests one
// report costs (counted beforehand; -1 when not counted) in `counter`.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocations_per_iteration.h"
#include "full_report.h"

namespace vezavodi::bench {

inline void SetRequestCounter(benchmark::State& state, const char* counter, int64_t requests) {
    state.counters[counter] = benchmark::Counter(static_cast<double>(requests));
}

inline void TimeFullReports(benchmark::State& state, VEZAVODI_HANDLE& handle, const char* failure,
                            const char* counter, int64_t requests) {
    ReportTotals totals;
    if (ReadFullReport(handle, totals) != QUERY_RESULT_OK || totals.trays + totals.colorants == 0) {
        state.SkipWithError(failure);
        return;
    }
    {
        AllocationsPerIteration allocations(state);
        for (auto _ : state) {
            benchmark::DoNotOptimize(ReadFullReport(handle, totals));
            benchmark::ClobberMemory();
        }
    }
    SetRequestCounter(state, counter, requests);
}

}  // namespace vezavodi::bench
