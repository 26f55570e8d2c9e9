/*
 * Settles which community a v1 or v2c address carries before its channel is made: the stored one
 * for its host, or the one it already holds.
 */
#include "src/community_credentials.h"

#include <utility>

#include "corvane/result_codes.h"

namespace snmpbridge {

int32_t LoadCommunity(net::AgentAddress& address) {
    namespace security = corvane::security;
    if (address.version == snmp::Version::V3 || address.communityWritten) return corvane::kOk;
    security::Secret community;
    const security::StoreResult result = security::LoadCommunity(address.host, community);
    if (result == security::StoreResult::NotFound) return corvane::kOk;
    if (result != security::StoreResult::Ok) return corvane::kAccessDenied;
    // Reached only on Ok, so a failed lookup leaves the address unchanged.
    address.community = std::move(community);
    return corvane::kOk;
}

}  // namespace snmpbridge
