// The community of a v1/v2c agent from the platform's credential store
// (security/community.h), never from the address, which VEZAVODI traces and
// programs show.
#pragma once

#include <cstdint>

#include "agent/agent_address.h"
#include "security/community.h"

namespace snmpbridge {

using corvane::security::SaveCommunity;
using corvane::security::ValidCommunity;

// Puts the community stored for the address's host into address.community,
// unless the address wrote "public@" or is v3. Nothing stored keeps
// "public": kOk. An entry that is not a community, or a store that cannot be
// read: kAccessDenied (never "public" in place of the one the user stored).
[[nodiscard]] int32_t LoadCommunity(net::AgentAddress& address);

}  // namespace snmpbridge
