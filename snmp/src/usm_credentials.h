// The keys of an snmpv3:// address's user, made from the passphrases in the
// platform's credential store (security/credential_store.h), the store
// `vezavodi-query credentials set HOST USER` writes: the authentication
// passphrase is the one stored for the host, the privacy passphrase the one
// stored for "HOST#priv" when there is one, else the same. The passphrases
// are dropped (wiped) once the keys are made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "agent_address.h"

namespace snmpbridge {

// The store's name of the privacy passphrase of `host`.
std::string PrivacyCredentialHost(std::string_view host);

// Fills address.user's keys. Nothing stored for the host, another user
// stored for it, or a store that cannot be read: kAccessDenied; keys the
// system cannot make: kSystemError.
int32_t LoadUsmKeys(net::AgentAddress& address);

}  // namespace snmpbridge
