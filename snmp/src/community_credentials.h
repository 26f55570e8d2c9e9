// The community of a v1/v2c agent, kept in the platform's credential store
// (security/credential_store.h) rather than in the address, which VEZAVODI
// traces and programs show. Its entry is named "snmp://HOST" (HOST as an
// address writes it, without port; an IPv6 literal in brackets), a name no
// IPP login ("HOST") or SNMPv3 privacy passphrase ("HOST#priv") can take,
// and holds the user "community" and the community as its password.
// `vezavodi-query credentials set snmp://HOST` writes it; snmp:// and
// snmpv1:// addresses of that host use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "agent_address.h"
#include "security/credential_store.h"

namespace snmpbridge {

// The user name the community's entry holds.
inline constexpr std::string_view kCommunityUser = "community";

// The store's name of the community of `host` (an AgentAddress's host).
std::string CommunityCredentialHost(std::string_view host);

// The store's name for `text` when it names a community entry as a user
// writes it: "snmp://HOST" (scheme without regard to case, no port, no
// community, no path). Nothing for anything else.
std::optional<std::string> CommunityCredentialName(std::string_view text);

// Whether `text` starts with an SNMP scheme (snmp://, snmpv1://, snmpv3://).
bool NamesSnmpScheme(std::string_view text);

// Whether `community` can be sent: 1 to 255 bytes.
bool ValidCommunity(std::string_view community);

// Stores `community` under the entry named `name` (CommunityCredentialName).
corvane::security::StoreResult SaveCommunity(const std::string& name, corvane::security::Secret community);

// Puts the community stored for the address's host into address.community,
// unless the address wrote "public@" or is v3. Nothing stored keeps
// "public": kOk. An entry that is not a community, or a store that cannot be
// read: kAccessDenied (never "public" in place of the one the user stored).
int32_t LoadCommunity(net::AgentAddress& address);

}  // namespace snmpbridge
