// Failures by what the user can do about them: the kind of a failed export's
// result, the exit code of each kind, and a hint that names the address's own
// remedy (its store entry, its address form, its time limit). Shared by
// vezavodi-query and vezavodi-panel.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/printer_session.h"
#include "common/query_failure.h"

namespace vezavodi::tools {

enum class FailureKind {
    kUsage,             // a bad command line or an address the library cannot read
    kNoLibrary,         // the communication library could not be loaded
    kNoConnection,      // no server at the address, unreachable, connection lost
    kTimeout,           // the server did not answer within the call limit
    kLoginRefused,      // a login, SNMPv3 user or community refused (or none stored)
    kNotFound,          // no such queue or device on the server
    kRefusedByPrinter,  // the printer refused a key, an option or a change
    kOther,             // any other failure of a query
};

// Exit codes of vezavodi-query (the panel exits with kExitUsage for a bad
// command line too).
enum ExitCode : int {
    kExitOk = 0,
    kExitQueryFailed = 1,   // the printer or the library refused a query
    kExitUsage = 2,         // bad command line or address
    kExitNoLibrary = 3,     // the communication library could not be loaded
    kExitNoServer = 4,      // no connection to the print server
    kExitNoDevice = 5,      // the server has no such device (or printer at the address)
    kExitPartial = 6,       // some queries failed (shown in their parts); the rest was read
    kExitTimeout = 7,       // the server did not answer in time
    kExitLoginRefused = 8,  // the server refused the login (or none was stored)
};

// Which library an address is asked through, and what its hint names.
struct HintContext {
    enum class Protocol { kOther, kIpp, kSnmp, kSnmpV3 };
    Protocol protocol = Protocol::kOther;
    std::string host;    // as the credential store keys it
    std::string server;  // host:port, as the progress line and a CUPS hint show it
    std::string user;    // SNMPv3 user
    std::chrono::milliseconds callLimit{0};
    std::string_view limitVariable;  // the environment variable of the call limit (milliseconds)
};

// The context of `options` (the IPP bridge for options.ipp, the SNMP bridge
// for an snmp scheme), with the call limit now in force.
HintContext HintContextFor(const ConnectionOptions& options);

// The kind of `result` returned at `stage`.
FailureKind KindOf(int32_t result, FailureStage stage = FailureStage::kQuery);

// The exit code of a failure of `kind` at `stage`.
int ExitCodeFor(FailureKind kind, FailureStage stage);

// What the user can do about `result` at `stage` for this address: the
// kind's own hint where it has one for the protocol, else ResultHint.
std::string FailureHint(int32_t result, FailureStage stage, const HintContext& context);

// `text` with each word over `limit` characters cut there and marked with
// its length: a message that repeats an argument never repeats a long one whole.
std::string CutForDisplay(std::string_view text, std::size_t limit = 80);

}  // namespace vezavodi::tools
