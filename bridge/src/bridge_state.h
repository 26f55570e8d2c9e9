// The bridge's process-wide state: connections, sessions and the memory it
// has handed out. Used under StateMutex(). Network exchanges are made under
// the lock as well, so entry points of one process are answered one at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/library_exports.h"
#include "corvane/result_codes.h"
#include "ipp_message.h"
#include "ipp_transport.h"
#include "printer_address.h"

namespace ippbridge {

// The library result codes the bridge answers with.
namespace code = ::corvane;
namespace cldf = ::corvane::cldf;

// A printer the connection reaches: the printer itself, or one queue of a
// CUPS server.
struct Device {
    std::string name;          // printer-name
    std::string resourcePath;  // where requests are POSTed
    std::string uri;           // printer-uri of the requests
};

struct JobPreset {
    std::string name;
    std::string items;  // "name=value" lines
};

struct Connection {
    std::string hostName;  // what INIT_* was given; the handle points here
    std::string userName;
    net::PrinterAddress address;
    bool cupsServer = false;
    bool discovered = false;  // what the address is (CUPS server or printer) is known
    std::vector<Device> devices;
    std::size_t currentDevice = 0;  // the device ATTR_* and RQMM_* ask
    std::unique_ptr<net::IppTransport> transport;
    int32_t nextRequestId = 1;
    std::vector<JobPreset> presets;  // the last listing's presets, for their items
    bool listed = false;
};

// What an attribute session serves for one key: kept until the same key is
// asked again in the session, or the session closes (the DLL never releases
// value lists).
struct ServedList {
    std::vector<std::string> storage;
    std::vector<char*> values;
    std::vector<int32_t> flags;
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
    std::map<std::string, ServedList> served;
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
    std::size_t colorKey = 0;
    std::size_t nextOption = 0;
    bool canSetPrinterAttributes = false;  // operations-supported lists Set-Printer-Attributes
    bool isCupsQueue = false;              // ... or CUPS-Add-Modify-Printer
};

struct State {
    std::map<int32_t, Connection> connections;  // server handle UID -> connection
    std::map<int32_t, Session> sessions;        // SecureHandle -> session
    std::set<void*> liveAllocations;
    // The last job-template listing through each server handle: kept, like
    // the simulator's, until the next listing through the same handle
    // replaces it, whatever happens to the connection in between (the DLL
    // may still read it).
    std::map<const CorvaneServerHandle*, std::vector<JobTemplate>> listedTemplates;
    int32_t nextId = 1;
};

State& GetState();
std::recursive_mutex& StateMutex();

// Memory handed to the caller, released through corvane_free. Null when out
// of memory.
char* HandOutString(const std::string& text);
void* HandOutBlock(std::size_t size);
// Releases memory handed out; false when it was not (or no longer) handed out.
bool TakeBack(void* memory);

Connection* ConnectionOf(const CorvaneServerHandle* server);
Session* SessionOf(int32_t secureHandle, SessionKind kind);

}  // namespace ippbridge
