// The text of an agent address before it is parsed: its schemes, %XX
// escapes, and whether it writes a community that belongs in the credential
// store. Free of sockets and cryptography, so that the tool and the panel can
// check an address before VEZAVODI traces it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "snmpbridge/snmp_version.h"

namespace snmpbridge::net {

struct AgentScheme {
    std::string_view prefix;
    snmp::Version version;
};
inline constexpr std::array<AgentScheme, 3> kAgentSchemes = {{
    {"snmp://", snmp::Version::V2c},
    {"snmpv1://", snmp::Version::V1},
    {"snmpv3://", snmp::Version::V3},
}};

// The only community an address may write: the well-known one, no secret.
inline constexpr std::string_view kPublicCommunity = "public";

// The scheme `text` starts with (matched without regard to case), or null.
const AgentScheme* SchemeOf(std::string_view text);

// `text` with its %XX escapes decoded; nothing when an escape is cut or not hex.
std::optional<std::string> PercentDecoded(std::string_view text);
// `text` with the characters an address gives a meaning to as %XX escapes.
std::string PercentEncoded(std::string_view text);

// Whether `text` is an snmp:// or snmpv1:// address (well-formed or not)
// whose authority writes a community other than "public" before its host.
// Such an address is refused everywhere: the address is traced and shown,
// the community is a secret and comes from the credential store.
bool WritesSecretCommunity(std::string_view text);

}  // namespace snmpbridge::net
