#include "community_credentials.h"

#include "corvane/result_codes.h"

namespace snmpbridge {
namespace {

namespace security = corvane::security;

security::EntryName CommunityEntry(std::string_view host) {
    return {security::CredentialKind::SnmpCommunity, std::string(host), {}};
}

}  // namespace

bool ValidCommunity(std::string_view community) {
    return !community.empty() && community.size() <= net::kMaxCommunity;
}

security::StoreResult SaveCommunity(std::string_view host, security::Secret community,
                                    std::optional<std::string>* replacedUser) {
    if (!ValidCommunity(community.Reveal())) return security::StoreResult::BadArgument;
    return security::SaveEntry(CommunityEntry(host),
                               {std::string(security::kCommunityUser), std::move(community)}, replacedUser);
}

int32_t LoadCommunity(net::AgentAddress& address) {
    if (address.version == snmp::Version::V3 || address.communityWritten) return corvane::kOk;
    security::Credentials stored;
    const security::StoreResult result = security::LoadEntry(CommunityEntry(address.host), stored);
    if (result == security::StoreResult::NotFound) return corvane::kOk;
    if (result != security::StoreResult::Ok || stored.user != security::kCommunityUser ||
        !ValidCommunity(stored.password.Reveal())) {
        return corvane::kAccessDenied;
    }
    address.community = std::move(stored.password);
    return corvane::kOk;
}

}  // namespace snmpbridge
