// The bridge's process-wide state: connections and sessions, and the
// template listings it has handed out.
//
// Locking: the tables lock themselves, shard by shard (kit::HandleTables),
// shared for look-ups, alone for updates, never across the network; the
// kit's HandedOut() and the template listings lock themselves. Each
// connection has a line of its own (LineLock) that carries its exchanges one
// at a time and guards what they learn; a call on one connection never waits
// on another's. Lock order: a line, then the tables, never the other way. A
// session is its caller's alone (one thread per handle): its own state is
// used without a lock. Connections and sessions are shared: a call
// keeps the ones it works on alive even when another thread ends them
// meanwhile, and then finds them gone when it comes back to the tables.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/result_codes.h"
#include "ipp/ipp_message.h"
#include "ippbridge/printer_address.h"
#include "ippbridge/timeouts.h"
#include "library_kit/color_cursor.h"
#include "library_kit/entry_guard.h"
#include "library_kit/handed_out_memory.h"
#include "library_kit/handle_tables.h"
#include "library_kit/recursive_timed_mutex.h"
#include "library_kit/served_list.h"
#include "library_kit/template_listings.h"
#include "src/printer_view.h"
#include "transport/ipp_transport.h"

namespace ippbridge {

// The library result codes the bridge answers with.
namespace code = ::corvane;
namespace cldf = ::corvane::cldf;
namespace kit = ::corvane::kit;

// A printer the connection reaches: the printer itself, or one queue of a
// CUPS server.
struct Device {
    std::string name;          // printer-name
    std::string resourcePath;  // where requests are POSTed
    std::string uri;           // printer-uri of the requests
};

// What the connect's discovery received, for the calls that follow it at
// once (devices.h, TakeConnectListing and TakeConnectReply): kept only until
// the connection's next request, and taken only while it is young.
struct ConnectAnswer {
    bool listing = false;                 // the devices were just asked
    std::optional<ipp::Message> printer;  // the printer's session attributes, asked with its name
    std::chrono::steady_clock::time_point receivedAt{};
};

struct JobPreset {
    std::string name;
    std::string items;  // "name=value" lines
};

struct Connection {
    // Fixed when the connection is made.
    std::string hostName;  // what INIT_* was given; the handle points here
    std::string userName;
    net::PrinterAddress address;
    net::Timeouts timeouts = net::kDefaultTimeouts;
    std::atomic<int32_t> nextRequestId{1};

    // The line (LineLock); what follows is used only while it is held.
    kit::RecursiveTimedMutex line;
    std::unique_ptr<net::IppTransport> transport;
    bool cupsServer = false;
    bool discovered = false;  // what the address is (CUPS server or printer) is known
    bool ipp11 = false;       // the printer refused IPP/2.0: requests go as IPP/1.1
    std::vector<Device> devices;
    std::size_t currentDevice = 0;   // the device ATTR_* and RQMM_* ask
    std::vector<JobPreset> presets;  // the last listing's presets, for their items
    bool listed = false;
    ConnectAnswer fromConnect;
};

struct ColorKey {
    std::string name;                  // the IPP attribute, e.g. "print-color-mode"
    std::vector<std::string> options;  // from <name>-supported
    std::string selected;              // from <name>-default, or as set
    bool changed = false;
};

enum class SessionKind { Attribute, Localization, Color };

struct Session {
    SessionKind kind = SessionKind::Attribute;
    int32_t serverUid = 0;
    Device device;
    // Attribute sessions: the printer's attributes, and what was served.
    ipp::Message printer;
    std::optional<PrinterReadings> readings;  // of `printer`, made at the first indexed key; reset with it
    kit::ServedLists served;
    std::optional<bool> mailtoSubscription;  // asked once, when MAIL_enable is
    int32_t requests = 0;                    // IPP requests made for this session
    // Localization sessions.
    std::string locale;
    std::string encoding;
    bool stringsLoaded = false;
    std::map<std::string, std::string> strings;  // from the printer's strings file
    bool builtInEnglish = false;
    // Color sessions.
    std::vector<ColorKey> colorKeys;
    kit::ColorCursor color;
    bool canSetPrinterAttributes = false;  // operations-supported lists Set-Printer-Attributes
    bool isCupsQueue = false;              // ... or CUPS-Add-Modify-Printer
};

using HandleTables = kit::HandleTables<std::shared_ptr<Connection>, std::shared_ptr<Session>>;

struct State {
    HandleTables handles;
    kit::TemplateListings listedTemplates;
};

State& GetState();

// When the call running on this thread must be done with `connection`: its
// start plus the connection's call time-out (from now outside an entry point).
net::Clock::time_point CallDeadline(const Connection& connection);

// Holds `connection`'s line, waiting for it until the call's deadline at most.
class LineLock {
public:
    explicit LineLock(Connection& connection);
    // False when the deadline passed first (the caller answers kTimeout).
    bool Held() const { return lock_.owns_lock(); }

private:
    std::unique_lock<kit::RecursiveTimedMutex> lock_;
};

// The connection behind a server handle, or null.
std::shared_ptr<Connection> ConnectionOf(const CorvaneServerHandle* server);

// A session and its connection, kept alive while an entry point works on them.
struct SessionInUse {
    std::shared_ptr<Session> session;
    std::shared_ptr<Connection> connection;
    explicit operator bool() const { return session != nullptr; }
};
// The session of that kind behind a session handle, while its connection
// lasts; empty otherwise.
SessionInUse SessionOf(int32_t secureHandle, SessionKind kind);
// Ends the session of that kind behind a session handle; false when there is
// none while its connection lasts.
bool RemoveSession(int32_t secureHandle, SessionKind kind);

// Keeps `session`, opened through `server` on `connection`, under a new
// handle written into `handle`; kInvalidHandle when the connection was ended
// meanwhile.
template <typename Handle>
[[nodiscard]] int32_t KeepSession(Handle& handle, CorvaneServerHandle* server, const Connection& connection,
                                  std::shared_ptr<Session> session) {
    HandleTables& tables = GetState().handles;
    return tables.ReadConnection(server, [&](const std::shared_ptr<Connection>* kept) {
        if (kept == nullptr || kept->get() != &connection) return code::kInvalidHandle;
        tables.AddSession(handle, server, std::move(session));
        return code::kOk;
    });
}

// Notes the start of the call running on this thread, from which its
// deadline counts; cleared when it ends. What every entry point holds under
// the kit's guard (kit::Guarded<CallStart>, kit::GuardedColor<CallStart>).
class CallStart {
public:
    CallStart();
    ~CallStart();
    CallStart(const CallStart&) = delete;
    CallStart& operator=(const CallStart&) = delete;
};

}  // namespace ippbridge
