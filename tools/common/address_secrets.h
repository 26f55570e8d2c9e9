// Addresses that would carry a secret to VEZAVODI, which traces the server
// address it is given, and into what the tool and the panel show.
#pragma once

#include <optional>
#include <string>

#include "common/printer_session.h"

namespace vezavodi::tools {

// The command that stores an SNMP community instead of the address.
inline constexpr const char* kStoreCommunityCommand = "vezavodi-query credentials set snmp://HOST";

// Why `options.server` is refused before it reaches VEZAVODI: it writes an
// SNMP community other than "public". The text names the command that stores
// it and shows the address without it. Nothing for any other address.
std::optional<std::string> SecretInAddress(const ConnectionOptions& options);

}  // namespace vezavodi::tools
