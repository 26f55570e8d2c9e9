// A full status report through VEZAVODI and the IPP bridge next to one
// Get-Printer-Attributes request made directly with libcups, against the same
// printer ("FullReport/bridge" and "FullReport/libcups"). Both keep their
// connection across iterations. A healthy context's feature query (answered
// from its session's reply) alone and beside a context whose printer has gone
// silent ("HealthyCall/alone", "HealthyCall/beside_silent"), with the median
// and 99th percentile of single calls. Over TLS: the full report on a kept
// connection over ipps beside the same over ipp ("FullReport/bridge_ipps"
// next to "FullReport/bridge"), and a new context's connect and first report,
// as a fresh process makes them, over ipp and ipps ("FirstReport/ipp",
// "FirstReport/ipps": the handshake's cost), with the TLS handshakes each
// report made. A process's first report over ipps: the bridge loaded afresh
// for each one (a copy of it that no kept context holds) beside a new libcups
// connection making the report's two requests ("NewProcess/bridge_ipps",
// "NewProcess/libcups_ipps"), with the IPP requests of either. They are
// registered only when the bridge world is set up, and measure wall-clock
// time (the printer's work counts).
#include "bridge_benchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "allocations_per_iteration.h"
#include "bridge_world.h"
#include "full_report.h"
#include "full_report_benchmark.h"

namespace vezavodi::bench {
namespace {

void FullReport_bridge(benchmark::State& state) {
    BridgeWorld& world = *Bridge();
    TimeFullReports(state, world.handle, "the full report through the bridge", "ipp_requests",
                    world.bridgeRequestsPerReport);
}

void FullReport_bridge_ipps(benchmark::State& state) {
    BridgeWorld& world = *Bridge();
    if (world.ippsHandle == nullptr) {
        state.SkipWithError("no TLS connection to the printer");
        return;
    }
    TimeFullReports(state, world.ippsHandle, "the full report through the bridge over ipps", "tls_handshakes",
                    world.handshakesPerKeptReport);
}

// Each iteration: a new context connects to `uri`, reads the full report and
// closes again.
void FirstReport(benchmark::State& state, const std::string& uri) {
    BridgeWorld& world = *Bridge();
    for (auto _ : state) {
        VEZAVODI_HANDLE handle = nullptr;
        ReportTotals totals;
        if (!ConnectContext(world, uri, handle) || ReadFullReport(handle, totals) != QUERY_RESULT_OK) {
            CloseContext(handle);
            state.SkipWithError("the first report of a new context");
            return;
        }
        CloseContext(handle);
    }
}

void FirstReport_ipp(benchmark::State& state) {
    FirstReport(state, Bridge()->printerUri);
}

void FirstReport_ipps(benchmark::State& state) {
    BridgeWorld& world = *Bridge();
    if (world.ippsHandle == nullptr) {
        state.SkipWithError("no TLS connection to the printer");
        return;
    }
    FirstReport(state, world.ippsUri);
    SetRequestCounter(state, "tls_handshakes", world.handshakesPerFirstReport);
}

void NewProcess_bridge_ipps(benchmark::State& state) {
    BridgeWorld& world = *Bridge();
    if (world.ippsHandle == nullptr || world.freshLibraryPath.empty()) {
        state.SkipWithError(world.ippsHandle == nullptr ? "no TLS connection to the printer"
                                                        : "the bridge copy stays loaded");
        return;
    }
    for (auto _ : state) {
        VEZAVODI_HANDLE handle = nullptr;
        ReportTotals totals;
        const bool reported = ConnectContext(world.freshPpdPath, world.ippsUri, handle) &&
                              ReadFullReport(handle, totals) == QUERY_RESULT_OK;
        CloseContext(handle);
        if (!reported || LibraryLoaded(world.freshLibraryPath)) {
            state.SkipWithError(reported ? "the bridge stayed loaded" : "the first report of a fresh bridge");
            return;
        }
    }
    SetRequestCounter(state, "ipp_requests", world.bridgeRequestsPerFirstReport);
}

void NewProcess_libcups_ipps(benchmark::State& state) {
    BridgeWorld& world = *Bridge();
    if (world.ippsHandle == nullptr) {
        state.SkipWithError("no TLS connection to the printer");
        return;
    }
    for (auto _ : state) {
        CupsPrinter cups(world.ippsUri);
        if (!CupsFirstReport(cups, world.requestedAttributes)) {
            state.SkipWithError("the report of a new libcups connection over ipps");
            return;
        }
    }
    SetRequestCounter(state, "ipp_requests", world.cupsRequestsPerFirstReport);
}

void FullReport_libcups(benchmark::State& state) {
    BridgeWorld& world = *Bridge();
    if (world.cups->GetPrinterAttributes(world.requestedAttributes) <= 0) {
        state.SkipWithError("Get-Printer-Attributes with libcups");
        return;
    }
    {
        AllocationsPerIteration allocations(state);
        for (auto _ : state)
            benchmark::DoNotOptimize(world.cups->GetPrinterAttributes(world.requestedAttributes));
    }
    SetRequestCounter(state, "ipp_requests", world.cupsRequestsPerReport);
}

// The `fraction` quantile of `micros`, sorted.
double Quantile(const std::vector<double>& micros, double fraction) {
    if (micros.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(micros.size() - 1));
    return micros[at];
}

void HealthyCall(benchmark::State& state, bool besideSilent) {
    BridgeWorld& world = *Bridge();
    if (Attribute_OpenSession(&world.handle, nullptr, nullptr) != QUERY_RESULT_OK) {
        state.SkipWithError("Attribute_OpenSession through the bridge");
        return;
    }
    std::unique_ptr<SilentNeighbour> neighbour;
    if (besideSilent) neighbour = SilentNeighbour::Start(world);
    if (besideSilent && !neighbour) {
        Attribute_CloseSession(&world.handle);
        state.SkipWithError("the silent neighbour");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        char value[VEZAVODI_FEATURE_SIZE] = {};
        benchmark::DoNotOptimize(Attribute_GetDuplex(&world.handle, value, 0));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    neighbour.reset();
    Attribute_CloseSession(&world.handle);
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = benchmark::Counter(Quantile(micros, 0.5));
    state.counters["p99_us"] = benchmark::Counter(Quantile(micros, 0.99));
}

void HealthyCall_alone(benchmark::State& state) {
    HealthyCall(state, false);
}
void HealthyCall_beside_silent(benchmark::State& state) {
    HealthyCall(state, true);
}

}  // namespace

void RegisterBridgeBenchmarks() {
    benchmark::RegisterBenchmark("FullReport/bridge", FullReport_bridge)->UseRealTime();
    benchmark::RegisterBenchmark("FullReport/libcups", FullReport_libcups)->UseRealTime();
    benchmark::RegisterBenchmark("FullReport/bridge_ipps", FullReport_bridge_ipps)->UseRealTime();
    benchmark::RegisterBenchmark("FirstReport/ipp", FirstReport_ipp)->UseRealTime();
    benchmark::RegisterBenchmark("FirstReport/ipps", FirstReport_ipps)->UseRealTime();
    benchmark::RegisterBenchmark("NewProcess/bridge_ipps", NewProcess_bridge_ipps)->UseRealTime();
    benchmark::RegisterBenchmark("NewProcess/libcups_ipps", NewProcess_libcups_ipps)->UseRealTime();
    benchmark::RegisterBenchmark("HealthyCall/alone", HealthyCall_alone)->UseRealTime();
    benchmark::RegisterBenchmark("HealthyCall/beside_silent", HealthyCall_beside_silent)->UseRealTime();
}

}  // namespace vezavodi::bench
