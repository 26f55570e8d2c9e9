// The panel's command line: which printer to open, as a driver names it.
#pragma once

#include <optional>
#include <string>

#include "common/printer_session.h"
#include "control_ids.h"

namespace vezavodi::panel {

inline constexpr const char* kUsage =
    "vezavodi-panel [--ppd PATH] [--server ADDRESS | --ipp ADDRESS | --snmp ADDRESS] [--device NAME] "
    "[--locale LOCALE] "
    "[--encoding ENCODING] [--timeout SECONDS] [--page PAGE] [--refresh SECONDS]\n\n"
    "Shows a printer's trays, supplies, features, color defaults and job templates.\n"
    "--ppd: the printer's PPD file; its communication library is the same path ending in RPC "
    "(default: the bundled sample printer beside the program)\n"
    "--server: the print server's address (default: localhost)\n"
    "--ipp: an IPP printer's URI or a CUPS server's address, asked through the bundled IPP bridge "
    "(samples/ipp-bridge.PPD); a CUPS queue named by --device is asked at its own address\n"
    "--snmp: a printer's SNMP address (snmp://host[:port], snmpv1://..., snmpv3://user@host[:port]), asked "
    "through the bundled SNMP bridge (samples/snmp-bridge.PPD)\n"
    "--device: the device on the server (default: its first)\n"
    "--timeout: how long one call to an IPP or SNMP printer may wait, in seconds (1 to 600; default 15)\n"
    "--page: the page shown first: trays, supplies, features, color or templates\n"
    "--refresh: read the printer again every SECONDS (default 30; 0: only when asked); the check box "
    "switches it off and on";

inline constexpr int kDefaultRefreshSeconds = 30;
inline constexpr int kMostRefreshSeconds = 86400;

struct PanelOptions {
    tools::ConnectionOptions connection;
    Page firstPage = kTraysPage;
    std::optional<int> timeoutSeconds;            // --timeout: the libraries' call limit
    int refreshSeconds = kDefaultRefreshSeconds;  // 0: the timer starts switched off
};

// What the command line asked for: options to open a printer with, or the
// usage (--help), or a problem to tell the user ("unknown option --x").
struct ParsedCommandLine {
    std::optional<PanelOptions> options;
    bool help = false;
    std::string problem;
};

// The options of argv[1..argc-1]. `defaultPpd` is used when --ppd is not given.
ParsedCommandLine ParseOptions(int argc, const char* const* argv, const std::string& defaultPpd);

}  // namespace vezavodi::panel
