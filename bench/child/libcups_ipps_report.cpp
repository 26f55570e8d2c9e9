// A new process's libcups connection to the printer making the report's two
// requests (Get-Printer-Attributes for the named attributes, then
// Get-Subscriptions). The benchmark runs it as a child per report
// ("ChildProcess/libcups_ipps"); it loads only libcups.
//
//   vezavodi_bench_libcups_child URI ATTRIBUTE...
//
// Exit code 0 when both requests succeeded.
#include <cstdio>
#include <string>
#include <vector>

#include "cups_printer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s URI ATTRIBUTE...\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> requested(argv + 2, argv + argc);
    vezavodi::bench::CupsPrinter cups(argv[1]);
    if (!cups.connected()) {
        std::fprintf(stderr, "libcups child: cannot connect to %s\n", argv[1]);
        return 1;
    }
    if (!vezavodi::bench::CupsFirstReport(cups, requested)) {
        std::fprintf(stderr, "libcups child: the report's requests failed\n");
        return 1;
    }
    return 0;
}
