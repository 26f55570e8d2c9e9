// The community of a v1/v2c SNMP agent, kept in the credential store rather
// than in the address, which VEZAVODI traces and programs show: the SNMP
// community entry of the host ("snmp://HOST", credential_entries.h), holding
// the user "community" and the community as its password. `vezavodi-query
// credentials set snmp://HOST` writes it; the SNMP bridge reads it for
// snmp:// and snmpv1:// addresses of that host, on any port.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "security/credential_store.h"
#include "security/secret.h"

namespace corvane::security {

// The longest community a message may carry.
inline constexpr std::size_t kMaxCommunity = 255;

// Whether `community` can be sent: 1 to 255 bytes.
bool ValidCommunity(std::string_view community);

// Stores `community` as the community of `host` (without brackets, as an
// address holds it); `replacedUser` as SaveEntry gives it. BadArgument for a
// community that cannot be sent.
StoreResult SaveCommunity(std::string_view host, Secret community,
                          std::optional<std::string>* replacedUser = nullptr);

// The community stored for `host`: Ok with it, NotFound when none is stored,
// Damaged for an entry that holds no community (another user, or a password
// that cannot be sent), else why the store could not be read.
StoreResult LoadCommunity(std::string_view host, Secret& community);

}  // namespace corvane::security
