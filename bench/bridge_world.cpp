#include "bridge_world.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "counting_proxy.h"
#include "full_report.h"
#include "ipptool_test_file.h"
#include "src/attribute_map.h"

namespace vezavodi::bench {
namespace {

std::unique_ptr<BridgeWorld> g_bridge;

bool Expect(int32_t result, const char* what) {
    if (result == QUERY_RESULT_OK) return true;
    std::fprintf(stderr, "bridge rows: %s failed: 0x%08x\n", what, static_cast<unsigned>(result));
    return false;
}

// The port of "ipp://host:port/..." (0 when there is none), and the URI with
// host and port replaced by 127.0.0.1:`port`.
uint16_t UriPort(const std::string& uri) {
    const std::size_t hostStart = uri.find("://");
    if (hostStart == std::string::npos) return 0;
    const std::size_t pathStart = uri.find('/', hostStart + 3);
    const std::size_t colon = uri.rfind(':', pathStart);
    if (colon == std::string::npos || colon < hostStart + 3) return 0;
    const long port = std::strtol(uri.c_str() + colon + 1, nullptr, 10);
    return port > 0 && port < 65536 ? static_cast<uint16_t>(port) : 0;
}

std::string ThroughProxy(const std::string& uri, uint16_t port) {
    const std::size_t hostStart = uri.find("://") + 3;
    const std::size_t pathStart = uri.find('/', hostStart);
    return uri.substr(0, hostStart) + "127.0.0.1:" + std::to_string(port) +
           (pathStart == std::string::npos ? std::string() : uri.substr(pathStart));
}

// "ipp://rest" as "ipps://rest" (empty for another scheme).
std::string WithTls(const std::string& uri) {
    constexpr std::string_view kIpp = "ipp://";
    if (uri.compare(0, kIpp.size(), kIpp) != 0) return {};
    return "ipps://" + uri.substr(kIpp.size());
}

// The IPP requests of one report on either side, each on a connection of its
// own made through the proxy: a report on a kept connection (the bridge's
// second) and a first report with its connect. The
// printer must be reachable at 127.0.0.1 on the URI's port.
bool CountRequests(BridgeWorld& world) {
    const uint16_t port = UriPort(world.printerUri);
    CountingProxy proxy(port);
    if (port == 0 || !proxy.listening()) {
        std::fprintf(stderr, "bridge rows: cannot proxy %s\n", world.printerUri.c_str());
        return false;
    }
    const std::string uri = ThroughProxy(world.printerUri, proxy.port());
    VEZAVODI_HANDLE handle = nullptr;
    bool ok = ConnectContext(world, uri, handle);
    ReportTotals totals;
    // The first report may answer from what the connect received; the timed
    // rows repeat reports on a kept connection, as the second one is.
    ok = ok && Expect(ReadFullReport(handle, totals), "the first report through the proxy");
    const int64_t beforeReport = proxy.Posts();
    ok = ok && Expect(ReadFullReport(handle, totals), "the second report through the proxy");
    const int64_t afterReport = proxy.Posts();
    CloseContext(handle);
    {
        CupsPrinter cups(uri);
        ok = ok && cups.GetPrinterAttributes(world.requestedAttributes) > 0;
    }
    const int64_t afterCups = proxy.Posts();
    {
        CupsPrinter cups(uri);
        ok = ok && CupsFirstReport(cups, world.requestedAttributes);
    }
    const int64_t afterCupsFirst = proxy.Posts();
    if (!ok || beforeReport < 0 || afterCups < 0 || afterCupsFirst < 0) {
        std::fprintf(stderr, "bridge rows: the requests could not be counted\n");
        return false;
    }
    world.bridgeRequestsPerReport = afterReport - beforeReport;
    world.cupsRequestsPerReport = afterCups - afterReport;
    world.bridgeRequestsPerFirstReport = beforeReport;
    world.cupsRequestsPerFirstReport = afterCupsFirst - afterCups;
    return true;
}

// The TLS handshakes of a new context's connect and first report over ipps,
// and of a second report on it, through the proxy (one per connection that
// opens with one). Sets up nothing when the printer or the bridge speaks no
// TLS: the ipps rows are then skipped.
void SetUpIpps(BridgeWorld& world) {
    world.ippsUri = WithTls(world.printerUri);
    const uint16_t port = UriPort(world.printerUri);
    CountingProxy proxy(port);
    VEZAVODI_HANDLE counted = nullptr;
    ReportTotals totals;
    if (world.ippsUri.empty() || port == 0 || !proxy.listening() ||
        !ConnectContext(world, ThroughProxy(world.ippsUri, proxy.port()), counted) ||
        !Expect(ReadFullReport(counted, totals), "the first report over ipps through the proxy")) {
        std::fprintf(stderr, "bridge rows: no TLS to %s: the ipps rows are skipped\n",
                     world.printerUri.c_str());
        CloseContext(counted);
        return;
    }
    world.handshakesPerFirstReport = proxy.TlsHandshakes();
    // A connection that is kept adds no handshake: 1 after the first report and still 1 after the
    // second gives 0. If the second report fails, the field keeps its -1.
    if (Expect(ReadFullReport(counted, totals), "the second report over ipps through the proxy"))
        world.handshakesPerKeptReport = proxy.TlsHandshakes() - world.handshakesPerFirstReport;
    CloseContext(counted);
    // This context bypasses the proxy. After a failed connect CloseContext sets the handle back to
    // null, the value by which the ipps rows know to skip.
    if (!ConnectContext(world, world.ippsUri, world.ippsHandle)) CloseContext(world.ippsHandle);
}

// The second copy of the bridge, checked to be loaded while a context of its
// own lives and unloaded once it ends (else its rows are skipped).
void SetUpFreshBridge(BridgeWorld& world, BenchFiles& files) {
    world.freshPpdPath = files.AddLibraryCopy("libippbridge.so", kFreshBridgeBase);
    files.WritePageSizeFile(kFreshBridgeBase, ReadTextFile(VEZAVODI_BENCH_BRIDGE_PAGE_SIZES));
    const std::string library = world.freshPpdPath.substr(0, world.freshPpdPath.size() - 4) + ".RPC";
    VEZAVODI_HANDLE handle = nullptr;
    const bool loaded =
        ConnectContext(world.freshPpdPath, world.printerUri, handle) && LibraryLoaded(library);
    CloseContext(handle);
    if (loaded && !LibraryLoaded(library))
        world.freshLibraryPath = library;
    else
        std::fprintf(stderr, "bridge rows: the bridge copy is not loaded and unloaded with its context\n");
}

bool WriteRequestedIpptoolTest(const BridgeWorld& world) {
    const char* path = std::getenv(kIpptoolTestVariable);
    if (path == nullptr || *path == '\0') return true;
    if (WriteIpptoolTestFile(path, world.requestedAttributes)) return true;
    std::fprintf(stderr, "bridge rows: cannot write %s\n", path);
    return false;
}

}  // namespace

bool ConnectContext(const BridgeWorld& world, const std::string& uri, VEZAVODI_HANDLE& handle) {
    return ConnectContext(world.ppdPath, uri, handle);
}

bool ConnectContext(const std::string& ppdPath, const std::string& uri, VEZAVODI_HANDLE& handle) {
    return Expect(VezAvodi_Initialize(&handle, ppdPath.c_str()), "VezAvodi_Initialize") &&
           Expect(VezAvodi_Connect(&handle, uri.c_str(), nullptr), "VezAvodi_Connect");
}

bool LibraryLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return false;
    dlclose(library);
    return true;
}

void CloseContext(VEZAVODI_HANDLE& handle) {
    if (handle == nullptr) return;
    VezAvodi_Disconnect(&handle);
    VezAvodi_Terminate(&handle);
    handle = nullptr;
}

BridgeSetUp SetUpBridgeWorld(BenchFiles& files) {
    const char* uri = std::getenv(kPrinterUriVariable);
    if (uri == nullptr || *uri == '\0') {
        std::fprintf(stderr,
                     "vezavodi_bench: %s is not set: the IPP bridge rows are skipped "
                     "(scripts/bench.sh starts a printer on loopback and sets it)\n",
                     kPrinterUriVariable);
        return BridgeSetUp::Absent;
    }
    g_bridge = std::make_unique<BridgeWorld>();
    BridgeWorld& world = *g_bridge;
    world.printerUri = uri;
    world.ppdPath = files.AddLibraryCopy("libippbridge.so", kBridgeBase);
    files.WritePageSizeFile(kBridgeBase, ReadTextFile(VEZAVODI_BENCH_BRIDGE_PAGE_SIZES));
    world.requestedAttributes = ippbridge::SessionAttributes();
    world.cups = std::make_unique<CupsPrinter>(world.printerUri);
    if (!world.cups->connected()) {
        std::fprintf(stderr, "bridge rows: libcups cannot connect to %s\n", uri);
        return BridgeSetUp::Failed;
    }
    if (!ConnectContext(world, world.printerUri, world.handle) || !CountRequests(world) ||
        !WriteRequestedIpptoolTest(world)) {
        return BridgeSetUp::Failed;
    }
    SetUpIpps(world);
    SetUpFreshBridge(world, files);
    return BridgeSetUp::Ready;
}

void TearDownBridgeWorld() {
    if (g_bridge) {
        CloseContext(g_bridge->handle);
        CloseContext(g_bridge->ippsHandle);
    }
    g_bridge.reset();
}

BridgeWorld* Bridge() {
    return g_bridge.get();
}

std::unique_ptr<SilentNeighbour> SilentNeighbour::Start(BridgeWorld& world) {
    // make_unique cannot reach the private constructor. From here an early return runs the
    // destructor, which undoes the steps already taken.
    std::unique_ptr<SilentNeighbour> neighbour(new SilentNeighbour);
    neighbour->proxy_ = std::make_unique<CountingProxy>(UriPort(world.printerUri));
    if (!neighbour->proxy_->listening() ||
        !ConnectContext(world, ThroughProxy(world.printerUri, neighbour->proxy_->port()),
                        neighbour->handle_)) {
        std::fprintf(stderr, "bridge rows: the silent neighbour could not be set up\n");
        return nullptr;
    }
    // Silenced only now, since the connect above needs the printer's answers.
    neighbour->proxy_->Silence();
    // The thread refers to the object itself, not to the local pointer, which is gone once Start
    // returns.
    SilentNeighbour& self = *neighbour;
    neighbour->caller_ = std::thread([&self] {
        while (!self.stop_) {
            if (Attribute_OpenSession(&self.handle_, nullptr, nullptr) == QUERY_RESULT_OK)
                Attribute_CloseSession(&self.handle_);
        }
    });
    // Its first request reached the silent proxy: from now on its call waits.
    for (int wait = 0; wait < 500 && neighbour->proxy_->Dropped() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (neighbour->proxy_->Dropped() == 0) {
        std::fprintf(stderr, "bridge rows: the silent neighbour's call never reached its printer\n");
        return nullptr;
    }
    return neighbour;
}

SilentNeighbour::~SilentNeighbour() {
    // The order matters: the flag keeps the loop from starting again, ending the proxy closes the
    // connection the call waits on, and only after the join is the handle free to close. Joining
    // first would wait until the bridge gave up by itself.
    stop_ = true;
    proxy_.reset();
    if (caller_.joinable()) caller_.join();
    CloseContext(handle_);
}

}  // namespace vezavodi::bench
