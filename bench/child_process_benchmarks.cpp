// A new process's first report over ipps, one child process per iteration:
// a program that makes it through VEZAVODI and the IPP bridge (loading only
// VEZAVODI, which loads the bridge: "ChildProcess/bridge_ipps") beside one
// that makes a new libcups connection with the report's two requests
// (loading only libcups: "ChildProcess/libcups_ipps"), against the printer of
// the bridge rows. Wall clock per child (spawn to reaped), and the child's
// CPU time (user and system, from its resource usage) in "child_cpu_us". A
// child that fails, is killed or outlives the limit fails the row.
//
// Beside them, what a new process pays before either report: a program that
// does nothing ("ChildProcess/nothing"), and each side's TLS library making
// its first client context or session and nothing else
// ("ChildProcess/openssl_start", "ChildProcess/gnutls_start").
#include "child_process_benchmarks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "child_process.h"

namespace vezavodi::bench {
namespace {

// How long a child may take before it is killed and its row fails.
constexpr std::chrono::milliseconds kChildLimit{10000};

struct ChildCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::string setUpFailure;  // what the uncounted first run met; empty when it succeeded
};

ChildCommand g_bridgeChild;
ChildCommand g_cupsChild;
ChildCommand g_emptyChild;
ChildCommand g_opensslChild;
ChildCommand g_gnutlsChild;

// Runs `command` once, uncounted; a failure is kept for its row to report.
void RunFirst(ChildCommand& command, const char* side) {
    const ChildRun run = RunChild(command.program, command.arguments, kChildLimit);
    if (run.succeeded) return;
    command.setUpFailure = std::string("the first ") + side + " child: " + run.failure;
    std::fprintf(stderr, "child process rows: %s\n", command.setUpFailure.c_str());
}

void TimeChildren(benchmark::State& state, const ChildCommand& command) {
    if (!command.setUpFailure.empty()) {
        state.SkipWithError(command.setUpFailure.c_str());
        return;
    }
    double cpuMicroseconds = 0;
    for (auto _ : state) {
        const ChildRun run = RunChild(command.program, command.arguments, kChildLimit);
        if (!run.succeeded) {
            state.SkipWithError(run.failure.c_str());
            return;
        }
        cpuMicroseconds += run.cpuMicroseconds;
    }
    state.counters["child_cpu_us"] = benchmark::Counter(cpuMicroseconds, benchmark::Counter::kAvgIterations);
}

void ChildProcess_bridge_ipps(benchmark::State& state) {
    TimeChildren(state, g_bridgeChild);
}

void ChildProcess_libcups_ipps(benchmark::State& state) {
    TimeChildren(state, g_cupsChild);
}

void ChildProcess_nothing(benchmark::State& state) {
    TimeChildren(state, g_emptyChild);
}

void ChildProcess_openssl_start(benchmark::State& state) {
    TimeChildren(state, g_opensslChild);
}

void ChildProcess_gnutls_start(benchmark::State& state) {
    TimeChildren(state, g_gnutlsChild);
}

// The start-up rows, when their programs were built.
void RegisterTlsStartBenchmarks(const BenchFiles& files) {
#ifdef VEZAVODI_BENCH_WITH_TLS_START
    g_emptyChild = {files.ProgramPath("vezavodi_bench_empty_child"), {}, {}};
    g_opensslChild = {files.ProgramPath("vezavodi_bench_openssl_child"), {}, {}};
    g_gnutlsChild = {files.ProgramPath("vezavodi_bench_gnutls_child"), {}, {}};
    RunFirst(g_emptyChild, "empty");
    RunFirst(g_opensslChild, "OpenSSL");
    RunFirst(g_gnutlsChild, "GnuTLS");
    benchmark::RegisterBenchmark("ChildProcess/nothing", ChildProcess_nothing)->UseRealTime();
    benchmark::RegisterBenchmark("ChildProcess/openssl_start", ChildProcess_openssl_start)->UseRealTime();
    benchmark::RegisterBenchmark("ChildProcess/gnutls_start", ChildProcess_gnutls_start)->UseRealTime();
#else
    (void)files;
#endif
}

}  // namespace

void RegisterChildProcessBenchmarks(const BridgeWorld& world, const BenchFiles& files) {
    g_bridgeChild = {files.ProgramPath("vezavodi_bench_bridge_child"), {world.ppdPath, world.ippsUri}, {}};
    g_cupsChild = {files.ProgramPath("vezavodi_bench_libcups_child"), {world.ippsUri}, {}};
    g_cupsChild.arguments.insert(g_cupsChild.arguments.end(), world.requestedAttributes.begin(),
                                 world.requestedAttributes.end());
    if (world.ippsHandle == nullptr) {
        g_bridgeChild.setUpFailure = g_cupsChild.setUpFailure = "no TLS connection to the printer";
    } else {
        RunFirst(g_bridgeChild, "bridge");
        RunFirst(g_cupsChild, "libcups");
    }
    benchmark::RegisterBenchmark("ChildProcess/bridge_ipps", ChildProcess_bridge_ipps)->UseRealTime();
    benchmark::RegisterBenchmark("ChildProcess/libcups_ipps", ChildProcess_libcups_ipps)->UseRealTime();
    RegisterTlsStartBenchmarks(files);
}

}  // namespace vezavodi::bench
