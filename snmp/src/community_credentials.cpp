#include "community_credentials.h"

#include "agent_address_text.h"
#include "corvane/result_codes.h"
#include "library_kit/ascii_case.h"

namespace snmpbridge {
namespace {

namespace security = corvane::security;

constexpr std::string_view kCommunityScheme = "snmp://";

}  // namespace

std::string CommunityCredentialHost(std::string_view host) {
    const bool v6 = host.find(':') != std::string_view::npos;
    return std::string(kCommunityScheme) + (v6 ? "[" + std::string(host) + "]" : std::string(host));
}

std::optional<std::string> CommunityCredentialName(std::string_view text) {
    const net::AgentScheme* scheme = net::SchemeOf(text);
    if (scheme == nullptr || scheme->prefix != kCommunityScheme) return std::nullopt;
    const auto address = net::ParseAgentAddress(text);
    if (!address || address->communityWritten) return std::nullopt;
    std::string name = CommunityCredentialHost(address->host);
    // What was written must be the name itself: a port, a '/' or another
    // spelling of the host would never be looked up.
    if (text.size() != name.size() ||
        !corvane::kit::StartsWithIgnoringCase(text.substr(scheme->prefix.size()),
                                              std::string_view(name).substr(kCommunityScheme.size()))) {
        return std::nullopt;
    }
    return name;
}

bool NamesSnmpScheme(std::string_view text) {
    return net::SchemeOf(text) != nullptr;
}

bool ValidCommunity(std::string_view community) {
    return !community.empty() && community.size() <= net::kMaxCommunity;
}

security::StoreResult SaveCommunity(const std::string& name, security::Secret community) {
    if (!ValidCommunity(community.Reveal())) return security::StoreResult::BadArgument;
    return security::SaveCredentials(name, {std::string(kCommunityUser), std::move(community)});
}

int32_t LoadCommunity(net::AgentAddress& address) {
    if (address.version == snmp::Version::V3 || address.communityWritten) return corvane::kOk;
    security::Credentials stored;
    const security::StoreResult result =
        security::LoadCredentials(CommunityCredentialHost(address.host), stored);
    if (result == security::StoreResult::NotFound) return corvane::kOk;
    if (result != security::StoreResult::Ok || stored.user != kCommunityUser ||
        !ValidCommunity(stored.password.Reveal())) {
        return corvane::kAccessDenied;
    }
    address.community = std::move(stored.password);
    return corvane::kOk;
}

}  // namespace snmpbridge
