// The SNMP bridge's process-wide state: connections and sessions, and the
// template listings it has handed out. The tables lock themselves, shard by
// shard (kit::HandleTables): shared for look-ups, alone for updates, and
// never across a request to an agent: an entry point takes what it needs
// under the lock (AgentOf), asks the agent, and takes the lock again to keep
// the answer, so no handle waits on another's network I/O. A connection's
// fields are used under its shard's lock (ReadConnection, ChangeConnection); a session found is kept alive by
// its shared_ptr and is its caller's alone (one thread per handle), so it is
// answered from without a lock. The memory it hands out is the kit's
// (HandedOut()), which locks itself, as do the template listings.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/agent_address.h"
#include "agent/agent_channel.h"
#include "corvane/comm_library.h"
#include "corvane/result_codes.h"
#include "library_kit/color_cursor.h"
#include "library_kit/handed_out_memory.h"
#include "library_kit/handle_tables.h"
#include "library_kit/served_list.h"
#include "library_kit/template_listings.h"
#include "snmpbridge/timeouts.h"
#include "src/printer_view.h"

namespace snmpbridge {

namespace code = ::corvane;
namespace cldf = ::corvane::cldf;
namespace kit = ::corvane::kit;

// A printer the agent reports (an hrDeviceTable row of type hrDevicePrinter).
struct Device {
    std::string name;  // hrDeviceDescr
    uint32_t hrDeviceIndex = 1;
};

struct Connection {
    std::string hostName;  // the address without its community; the handle points here
    std::string userName;
    net::AgentAddress address;
    std::shared_ptr<net::AgentChannel> channel;  // its socket and request ids, for its life
    net::Timeouts limits;                        // in force when it was made
    std::vector<Device> devices;
    std::size_t currentDevice = 0;  // the device ATTR_* asks
};

// Color sessions walk no keys: SNMP carries no color defaults.
struct ColorKey {
    std::string name;
    std::vector<std::string> options;
    std::string selected;
};

enum class SessionKind { Attribute, Localization, Color };

struct Session {
    SessionKind kind = SessionKind::Attribute;
    int32_t serverUid = 0;
    Device device;
    PrinterReadings printer;  // attribute sessions: the printer's tables, walked at opening
    kit::ServedLists served;
    std::vector<std::string> answer;  // the values of the key being answered, its room kept
    int32_t requests = 0;             // requests sent for the session
    std::vector<ColorKey> colorKeys;
    kit::ColorCursor color;
};

using HandleTables = kit::HandleTables<Connection, std::shared_ptr<Session>>;

struct State {
    HandleTables handles;
    kit::TemplateListings listedTemplates;
};

State& GetState();

// Whether a server handle has a connection.
bool IsConnected(const CorvaneServerHandle* server);
// The session of that kind behind a session handle, while its connection lasts.
std::shared_ptr<Session> SessionOf(int32_t secureHandle, SessionKind kind);
// Ends the session of that kind behind a session handle; false when there is
// none while its connection lasts.
bool RemoveSession(int32_t secureHandle, SessionKind kind);

// What a request to the agent behind a server handle needs, taken under the
// lock: nullopt for a handle without a connection.
struct AgentTarget {
    int32_t uid = 0;
    net::AgentAddress address;
    std::shared_ptr<net::AgentChannel> channel;
    net::Timeouts limits;
    std::optional<Device> device;  // the current device, when the agent has one
};
std::optional<AgentTarget> AgentOf(const CorvaneServerHandle* server);

// The deadline of an entry point called now: its call limit from now.
std::chrono::steady_clock::time_point ExportDeadline(const net::Timeouts& limits);

}  // namespace snmpbridge
