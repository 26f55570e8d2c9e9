// What the bridge rows work on, set up once when VEZAVODI_BENCH_PRINTER_URI
// names an IPP printer (scripts/bench.sh starts one on loopback): a copy of
// the IPP bridge as VZIPP.RPC, a VEZAVODI context connected through it, a
// libcups connection to the same printer, and the IPP requests one report
// costs on either side, counted once through a loopback proxy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "cups_printer.h"
#include "vezavodi.h"

namespace vezavodi::bench {

constexpr const char* kPrinterUriVariable = "VEZAVODI_BENCH_PRINTER_URI";
constexpr const char* kBridgeBase = "VZIPP";

struct BridgeWorld {
    std::string printerUri;
    std::string ppdPath;
    VEZAVODI_HANDLE handle = nullptr;  // connected to printerUri, no session open
    std::unique_ptr<CupsPrinter> cups;
    std::vector<std::string> requestedAttributes;  // what the bridge's session asks for
    int64_t bridgeRequestsPerReport = -1;          // IPP requests (POSTs); -1 when not counted
    int64_t cupsRequestsPerReport = -1;
};

enum class BridgeSetUp { Absent, Ready, Failed };

// Sets the bridge world up when the variable is set. Absent and Failed come
// with a message on stderr.
BridgeSetUp SetUpBridgeWorld(BenchFiles& files);
void TearDownBridgeWorld();
// The bridge world, or null when it is not set up.
BridgeWorld* Bridge();

}  // namespace vezavodi::bench
