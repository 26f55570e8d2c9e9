/*
 * Fills in an SNMPv3 user's keys from stored passphrases. LoadUsmKeys looks up both passphrases,
 * stretches each with PassphraseKey and writes the keys to the address only when both were made,
 * so a failure leaves the address unchanged.
 */
#include "usm_credentials.h"

#include "corvane/result_codes.h"
#include "security/credential_store.h"

namespace snmpbridge {
namespace {

namespace security = corvane::security;

constexpr std::string_view kPrivacySuffix = "#priv";

// The passphrase stored for `host` when it is `user`'s.
bool StoredPassphrase(const std::string& host, const std::string& user, security::Secret& passphrase) {
    security::Credentials stored;
    if (security::LoadCredentials(host, stored) != security::StoreResult::Ok || stored.user != user ||
        stored.password.Empty()) {
        return false;
    }
    passphrase = std::move(stored.password);
    return true;
}

}  // namespace

std::string PrivacyCredentialHost(std::string_view host) {
    return std::string(host).append(kPrivacySuffix);
}

int32_t LoadUsmKeys(net::AgentAddress& address) {
    usm::UsmUser& user = address.user;
    security::Secret authPassphrase;
    if (!StoredPassphrase(address.host, user.name, authPassphrase)) return corvane::kAccessDenied;
    security::Secret privPassphrase;
    // A privacy entry that is missing, empty or stored for another user leads to the
    // authentication passphrase, not to an error.
    if (!StoredPassphrase(PrivacyCredentialHost(address.host), user.name, privPassphrase))
        privPassphrase = authPassphrase;
    auto authKey = usm::PassphraseKey(user.auth.hash, authPassphrase.Reveal());
    // The privacy key is made with the authentication protocol's hash too.
    auto privKey = usm::PassphraseKey(user.auth.hash, privPassphrase.Reveal());
    if (!authKey || !privKey) return corvane::kSystemError;
    user.authKey = std::move(*authKey);
    user.privKey = std::move(*privKey);
    return corvane::kOk;
}

}  // namespace snmpbridge
