// Where an SNMP agent is: what the address given to INIT_connectToServer means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ber/snmp_message.h"
#include "security/community.h"
#include "security/secret.h"
#include "snmpbridge/agent_address_text.h"
#include "usm/usm_session.h"

namespace snmpbridge::net {

inline constexpr uint16_t kSnmpPort = 161;
using corvane::security::kMaxCommunity;

struct AgentAddress {
    std::string host;  // without brackets, e.g. "::1" or "printer.local"
    uint16_t port = kSnmpPort;
    // v1/v2c: the community sent, a secret never shown (see Display):
    // "public" unless the credential store holds one for the host; wiped
    // when the address goes.
    corvane::security::Secret community{kPublicCommunity};
    bool communityWritten = false;  // the address wrote "public@": the store is not asked
    snmp::Version version = snmp::Version::V2c;
    // v3: the USM user and protocol from the address; its keys are made at
    // connecting from the passphrases in the credential store.
    usm::UsmUser user;

    // "snmp://host:port" ("snmpv1://" for v1), an IPv6 host bracketed, the
    // community left out; "snmpv3://user@host:port" (with "?auth=sha1" when
    // that is the protocol) for v3.
    std::string Display() const;
};

// Accepts "snmp://[public@]host[:port][/]" (v2c), "snmpv1://..." (the same
// for v1 agents), "snmpv3://user@host[:port][/][?auth=sha256|sha1]" (USM,
// HMAC-SHA-256 unless named; the user at most 32 bytes, %XX escapes allowed)
// and, without a scheme, "host", "host:port", "[v6]" or "[v6]:port" (v2c).
// Schemes are matched without regard to case. Host names are letters,
// digits, '-', '.' and '_', or a bracketed IPv6 literal. nullopt for empty or
// malformed addresses, white space or control characters, a path, a query
// (but v3's auth), port 0 or above 65535, and any community but "public"
// (WritesSecretCommunity: communities come from the credential store).
std::optional<AgentAddress> ParseAgentAddress(std::string_view text);

}  // namespace snmpbridge::net
