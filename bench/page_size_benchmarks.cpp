// The page-size lookup as the page-size file grows: a tray query asking only
// for the media name and its page size, with files of 1, 100 and 10,000
// entries whose last entry is the one looked up.
#include <benchmark/benchmark.h>

#include <string>

#include "allocations_per_iteration.h"
#include "bench_world.h"

namespace vezavodi::bench {
namespace {

void PageSize(benchmark::State& state) {
    BenchWorld& world = World();
    world.files.WritePageSizeFile(
        kPageSizeBase, PageSizeFileText(static_cast<int>(state.range(0)), "A4 Plain", "A4 210x297"));
    VEZAVODI_HANDLE& handle = world.pageSizes;
    const int32_t index = 1;
    char pageSize[VEZAVODI_PAGE_SIZE_SIZE] = {};
    char mediaName[VEZAVODI_NAME_SIZE] = {};
    const auto query = [&] {
        return Attribute_GetIndexedTrays(&handle, &index, nullptr, nullptr, nullptr, pageSize, nullptr,
                                         mediaName);
    };
    if (query() != QUERY_RESULT_OK || std::string(pageSize) != "A4 210x297") {
        state.SkipWithError("page-size lookup");
        return;
    }
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(query());
        benchmark::ClobberMemory();
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(PageSize)->Name("PageSize/entries")->Arg(1)->Arg(100)->Arg(10000);

}  // namespace vezavodi::bench
