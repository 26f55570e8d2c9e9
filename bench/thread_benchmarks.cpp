// Cycles per second with 1, 2, 8 and 32 threads ("Threads/simulator" and
// "Threads/bridge"): each thread initializes and connects a context of its
// own, then reads full reports on it (attribute session open, every tray and
// colorant, the features, e-mail notification, session close); one report is
// one cycle. The rows count cycles of all threads together, per second of
// wall-clock time.
#include "thread_benchmarks.h"

#include <benchmark/benchmark.h>

#include <string>

#include "bench_world.h"
#include "full_report.h"
#include "vezavodi.h"
#ifdef VEZAVODI_BENCH_WITH_BRIDGE
#include "bridge_world.h"
#endif

namespace vezavodi::bench {
namespace {

// This thread's context, connected to `server` until the end of the row.
class ThreadContext {
public:
    ThreadContext(const std::string& ppdPath, const char* server) {
        connected_ = VezAvodi_Initialize(&handle_, ppdPath.c_str()) == QUERY_RESULT_OK &&
                     VezAvodi_Connect(&handle_, server, nullptr) == QUERY_RESULT_OK;
    }
    ~ThreadContext() {
        if (handle_ == nullptr) return;
        VezAvodi_Disconnect(&handle_);
        VezAvodi_Terminate(&handle_);
    }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

    bool connected() const { return connected_; }
    VEZAVODI_HANDLE& handle() { return handle_; }

private:
    VEZAVODI_HANDLE handle_ = nullptr;
    bool connected_ = false;
};

void Threads_simulator(benchmark::State& state) {
    RunCycles(state, World().queryPpdPath, "localhost");
}

#ifdef VEZAVODI_BENCH_WITH_BRIDGE
void Threads_bridge(benchmark::State& state) {
    const BridgeWorld& world = *Bridge();
    RunCycles(state, world.ppdPath, world.printerUri.c_str());
}
#endif

}  // namespace

// A failure ends this thread's loop through SkipWithError, never by leaving
// it early: every thread of a row must reach the loop's start and end, where
// Google Benchmark lines the threads up, or the run stalls or aborts. The
// KeepRunning loop (unlike the range-for one) stops at the next check once
// SkipWithError is called. The row is then reported as failed and the run
// goes on.
void RunCycles(benchmark::State& state, const std::string& ppdPath, const char* server) {
    ThreadContext context(ppdPath, server);
    ReportTotals totals;
    if (!context.connected() || ReadFullReport(context.handle(), totals) != QUERY_RESULT_OK ||
        totals.trays == 0) {
        state.SkipWithError("a context of this thread and its first report");
    }
    while (state.KeepRunning()) {
        if (ReadFullReport(context.handle(), totals) != QUERY_RESULT_OK)
            state.SkipWithError("a report failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void WithThreadCounts(benchmark::internal::Benchmark* row) {
    row->Threads(1)->Threads(2)->Threads(8)->Threads(32)->UseRealTime();
}

BENCHMARK(Threads_simulator)->Name("Threads/simulator")->Apply(WithThreadCounts);

void RegisterBridgeThreadBenchmarks() {
#ifdef VEZAVODI_BENCH_WITH_BRIDGE
    benchmark::RegisterBenchmark("Threads/bridge", Threads_bridge)->Apply(WithThreadCounts);
#endif
}

}  // namespace vezavodi::bench
