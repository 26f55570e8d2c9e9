// What the bridge rows work on, set up once when VEZAVODI_BENCH_PRINTER_URI
// names an IPP printer (scripts/bench.sh starts one on loopback): a copy of
// the IPP bridge as VZIPP.RPC, a VEZAVODI context connected through it, a
// libcups connection to the same printer, and the IPP requests one report
// costs on either side, counted once through a loopback proxy. When the
// printer also serves ipps on its port (as ippeveprinter does), a second
// context connected over TLS and the handshakes a report costs, counted the
// same way. A second copy of the bridge that no kept context holds, so that a
// context on it loads the bridge afresh and its end unloads it again, as in a
// new process.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "counting_proxy.h"
#include "cups_printer.h"
#include "vezavodi.h"

namespace vezavodi::bench {

constexpr const char* kPrinterUriVariable = "VEZAVODI_BENCH_PRINTER_URI";
constexpr const char* kBridgeBase = "VZIPP";
constexpr const char* kFreshBridgeBase = "VZIPF";
// When set, the setup writes there an ipptool test file making the requests
// of a report (scripts/bench.sh times ipptool with it).
constexpr const char* kIpptoolTestVariable = "VEZAVODI_BENCH_IPPTOOL_TEST";

struct BridgeWorld {
    std::string printerUri;
    std::string ppdPath;
    VEZAVODI_HANDLE handle = nullptr;  // connected to printerUri, no session open
    std::unique_ptr<CupsPrinter> cups;
    std::vector<std::string> requestedAttributes;  // what the bridge's session asks for
    int64_t bridgeRequestsPerReport = -1;          // IPP requests (POSTs); -1 when not counted
    int64_t cupsRequestsPerReport = -1;
    int64_t bridgeRequestsPerFirstReport = -1;  // a new context's connect and first report
    int64_t cupsRequestsPerFirstReport = -1;    // a new libcups connection's report (CupsFirstReport)
    std::string freshPpdPath;                   // binds the second copy of the bridge
    std::string freshLibraryPath;           // its library; empty when it stays loaded after its context ends
    std::string ippsUri;                    // printerUri with the ipps scheme
    VEZAVODI_HANDLE ippsHandle = nullptr;   // connected to ippsUri; null when TLS could not be set up
    int64_t handshakesPerFirstReport = -1;  // a new context's connect and first report
    int64_t handshakesPerKeptReport = -1;   // a further report on that context
};

enum class BridgeSetUp { Absent, Ready, Failed };

// Sets the bridge world up when the variable is set. Absent and Failed come
// with a message on stderr.
BridgeSetUp SetUpBridgeWorld(BenchFiles& files);
void TearDownBridgeWorld();
// A context of its own connected to `uri` through the world's bridge (closed
// again by CloseContext); false, with a message on stderr, when it fails.
bool ConnectContext(const BridgeWorld& world, const std::string& uri, VEZAVODI_HANDLE& handle);
// The same through the library bound by `ppdPath`.
bool ConnectContext(const std::string& ppdPath, const std::string& uri, VEZAVODI_HANDLE& handle);
void CloseContext(VEZAVODI_HANDLE& handle);
// The bridge world, or null when it is not set up.
BridgeWorld* Bridge();
// Whether the library file at `path` is loaded in this process.
bool LibraryLoaded(const std::string& path);

// A second context in the same process whose printer has gone silent (a
// proxy to the world's printer that stops forwarding once the context is
// connected), and a thread that keeps calling it: each of its calls waits on
// the network until the bridge gives up on it.
class SilentNeighbour {
public:
    // Null (with a message on stderr) when it could not be set up; once
    // returned, a call of its thread is waiting on the silent printer.
    static std::unique_ptr<SilentNeighbour> Start(BridgeWorld& world);
    // Ends the proxy, which ends the waiting call, and the thread.
    ~SilentNeighbour();
    SilentNeighbour(const SilentNeighbour&) = delete;
    SilentNeighbour& operator=(const SilentNeighbour&) = delete;

private:
    SilentNeighbour() = default;

    std::unique_ptr<CountingProxy> proxy_;
    VEZAVODI_HANDLE handle_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread caller_;
};

}  // namespace vezavodi::bench
