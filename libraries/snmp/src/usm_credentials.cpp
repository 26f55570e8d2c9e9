/*
 * Turns the stored passphrases of an address's user into that user's two keys, writing them only
 * once both have been made, so that a failed load leaves the address as it was.
 */
#include "src/usm_credentials.h"

#include "corvane/result_codes.h"
#include "security/credential_store.h"

namespace snmpbridge {
namespace {

namespace security = corvane::security;

// The passphrase of `kind` stored for the address's host and user.
bool StoredPassphrase(security::CredentialKind kind, const net::AgentAddress& address,
                      security::Secret& passphrase) {
    security::Credentials stored;
    // An entry saved for another user, or one with an empty password, counts as not stored.
    if (security::LoadEntry({kind, address.host, address.user.name}, stored) != security::StoreResult::Ok ||
        stored.user != address.user.name || stored.password.Empty()) {
        return false;
    }
    passphrase = std::move(stored.password);
    return true;
}

}  // namespace

int32_t LoadUsmKeys(net::AgentAddress& address) {
    usm::UsmUser& user = address.user;
    security::Secret authPassphrase;
    if (!StoredPassphrase(security::CredentialKind::SnmpV3User, address, authPassphrase))
        return corvane::kAccessDenied;
    security::Secret privPassphrase;
    if (!StoredPassphrase(security::CredentialKind::SnmpV3Privacy, address, privPassphrase))
        privPassphrase = authPassphrase;
    auto authKey = usm::PassphraseKey(user.auth.hash, authPassphrase.Reveal());
    // The privacy key is made with the authentication hash too, the same one UsmSession later
    // localizes both keys with.
    auto privKey = usm::PassphraseKey(user.auth.hash, privPassphrase.Reveal());
    if (!authKey || !privKey) return corvane::kSystemError;
    user.authKey = std::move(*authKey);
    user.privKey = std::move(*privKey);
    return corvane::kOk;
}

}  // namespace snmpbridge
