// The community of a v1/v2c agent, kept in the platform's credential store
// (security/credential_store.h) rather than in the address, which VEZAVODI
// traces and programs show: the SNMP community entry of the host
// ("snmp://HOST", security/credential_entries.h), holding the user
// "community" and the community as its password. `vezavodi-query
// credentials set snmp://HOST` writes it; snmp:// and snmpv1:// addresses of
// that host, on any port, use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "agent_address.h"
#include "security/credential_store.h"

namespace snmpbridge {

// Whether `community` can be sent: 1 to 255 bytes.
bool ValidCommunity(std::string_view community);

// Stores `community` as the community of `host` (an AgentAddress's host);
// `replacedUser` as SaveEntry gives it.
corvane::security::StoreResult SaveCommunity(std::string_view host, corvane::security::Secret community,
                                             std::optional<std::string>* replacedUser = nullptr);

// Puts the community stored for the address's host into address.community,
// unless the address wrote "public@" or is v3. Nothing stored keeps
// "public": kOk. An entry that is not a community, or a store that cannot be
// read: kAccessDenied (never "public" in place of the one the user stored).
[[nodiscard]] int32_t LoadCommunity(net::AgentAddress& address);

}  // namespace snmpbridge
