// A new process's first report through VEZAVODI and the communication
// library its PPD names: initialize, connect to the URI, read the full
// report, disconnect, terminate. The benchmark runs it as a child per
// report ("ChildProcess/bridge_ipps"); it loads only VEZAVODI, which loads
// the library.
//
//   vezavodi_bench_bridge_child PPD URI
//
// Exit code 0 when the report was read whole (with trays or colorants).
#include <cstdio>

#include "full_report.h"

namespace {

bool Succeeded(int32_t result, const char* what) {
    if (result == QUERY_RESULT_OK) return true;
    std::fprintf(stderr, "bridge child: %s failed: 0x%08x\n", what, static_cast<unsigned>(result));
    return false;
}

bool FirstReport(const char* ppdPath, const char* uri) {
    VEZAVODI_HANDLE handle = nullptr;
    if (!Succeeded(VezAvodi_Initialize(&handle, ppdPath), "VezAvodi_Initialize")) return false;
    vezavodi::bench::ReportTotals totals;
    const bool reported = Succeeded(VezAvodi_Connect(&handle, uri, nullptr), "VezAvodi_Connect") &&
                          Succeeded(vezavodi::bench::ReadFullReport(handle, totals), "the full report");
    VezAvodi_Disconnect(&handle);
    const bool terminated = Succeeded(VezAvodi_Terminate(&handle), "VezAvodi_Terminate");
    if (reported && totals.trays + totals.colorants == 0)
        std::fprintf(stderr, "bridge child: an empty report\n");
    return reported && terminated && totals.trays + totals.colorants > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PPD URI\n", argv[0]);
        return 2;
    }
    return FirstReport(argv[1], argv[2]) ? 0 : 1;
}
