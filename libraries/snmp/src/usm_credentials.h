// The keys of an snmpv3:// address's user, made from the passphrases in the
// platform's credential store (security/credential_store.h), the store
// `vezavodi-query credentials set snmpv3://USER@HOST` writes: the
// authentication passphrase is the SNMPv3 user entry of the host and user,
// the privacy passphrase its privacy entry when there is one, else the same
// (an older store's entries of the host are read when it holds the same
// user: security/credential_entries.h). The passphrases are dropped (wiped)
// once the keys are made.
#pragma once

#include <cstdint>

#include "agent/agent_address.h"

namespace snmpbridge {

// Fills address.user's keys. Nothing stored for the host and user, or a
// store that cannot be read: kAccessDenied; keys the system cannot make:
// kSystemError.
[[nodiscard]] int32_t LoadUsmKeys(net::AgentAddress& address);

}  // namespace snmpbridge
