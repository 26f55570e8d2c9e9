// VezAvodi_Initialize + VezAvodi_Terminate next to loading the same library
// file, resolving the same 37 names and unloading it directly. The file is a
// copy nothing else holds, so each iteration really loads it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include "allocations_per_iteration.h"
#include "bench_world.h"

namespace vezavodi::bench {
namespace {

void Lifecycle_vezavodi(benchmark::State& state) {
    const std::string& ppdPath = World().lifecyclePpdPath;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        VEZAVODI_HANDLE handle = nullptr;
        if (VezAvodi_Initialize(&handle, ppdPath.c_str()) != QUERY_RESULT_OK) {
            state.SkipWithError("VezAvodi_Initialize");
            break;
        }
        VezAvodi_Terminate(&handle);
    }
}

void Lifecycle_direct(benchmark::State& state) {
    const std::string& ppdPath = World().lifecyclePpdPath;
    const std::string libraryPath = ppdPath.substr(0, ppdPath.size() - 3) + "RPC";
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        void* module = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        corvane::EntryPointTable table;
        if (module == nullptr || !ResolveAll(module, table)) {
            state.SkipWithError("direct load");
            break;
        }
        benchmark::DoNotOptimize(table);
        dlclose(module);
    }
}

}  // namespace

BENCHMARK(Lifecycle_vezavodi)->Name("Lifecycle/vezavodi");
BENCHMARK(Lifecycle_direct)->Name("Lifecycle/direct");

}  // namespace vezavodi::bench
