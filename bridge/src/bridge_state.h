// The bridge's process-wide state: connections and sessions, and the
// template listings it has handed out. Used under the library lock
// (kit::LibraryLock); network exchanges are made under the lock as well, so
// entry points of one process are answered one at a time. The memory it hands
// out is the kit's (HandedOut()).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvane/comm_library.h"
#include "corvane/result_codes.h"
#include "ipp_message.h"
#include "ipp_transport.h"
#include "library_kit/color_cursor.h"
#include "library_kit/handed_out_memory.h"
#include "library_kit/handle_tables.h"
#include "library_kit/served_list.h"
#include "library_kit/template_listings.h"
#include "printer_address.h"
#include "printer_view.h"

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

struct State {
    kit::HandleTables<Connection, Session> handles;
    kit::TemplateListings listedTemplates;
};

State& GetState();

Connection* ConnectionOf(const CorvaneServerHandle* server);
// The session of that kind behind a session handle, while its connection lasts.
Session* SessionOf(int32_t secureHandle, SessionKind kind);

}  // namespace ippbridge
