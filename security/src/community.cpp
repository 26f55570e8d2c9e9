/*
 * Keeps an SNMP community as a credential entry under a fixed user name, checking its length both
 * when saving and when loading.
 */
#include "security/community.h"

#include <utility>

#include "security/credential_entries.h"

namespace corvane::security {
namespace {

EntryName CommunityEntry(std::string_view host) {
    return {CredentialKind::SnmpCommunity, std::string(host), {}};
}

}  // namespace

bool ValidCommunity(std::string_view community) {
    return !community.empty() && community.size() <= kMaxCommunity;
}

StoreResult SaveCommunity(std::string_view host, Secret community, std::optional<std::string>* replacedUser) {
    if (!ValidCommunity(community.Reveal())) return StoreResult::BadArgument;
    return SaveEntry(CommunityEntry(host), {std::string(kCommunityUser), std::move(community)}, replacedUser);
}

StoreResult LoadCommunity(std::string_view host, Secret& community) {
    Credentials stored;
    const StoreResult result = LoadEntry(CommunityEntry(host), stored);
    if (result != StoreResult::Ok) return result;
    // The store may hold an entry that SaveCommunity did not write, so the rules are checked
    // again. The caller's `community` is replaced only after they hold.
    if (stored.user != kCommunityUser || !ValidCommunity(stored.password.Reveal()))
        return StoreResult::Damaged;
    community = std::move(stored.password);
    return StoreResult::Ok;
}

}  // namespace corvane::security
