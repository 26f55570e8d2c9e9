/*
 * Ties stored credentials to one endpoint and yields a deferred lookup only for targets it covers.
 */
#include "net/origin.h"

#include "base/ascii_case.h"
#include "security/credential_store.h"

namespace corvane::net {

Origin::Origin(const Endpoint& named) : host_(named.host), port_(named.port), tls_(named.tls) {}

// A plain-text origin accepts TLS on its port, never the reverse.
bool Origin::Covers(const Endpoint& target) const {
    return corvane::base::EqualsIgnoringCase(target.host, host_) && target.port == port_ &&
           (target.tls || !tls_);
}

CredentialSource Origin::CredentialsFor(const Endpoint& target) const {
    if (!Covers(target)) return {};
    // Copies the host, so the callback may outlive this Origin.
    return [host = host_](corvane::security::Credentials& credentials) {
        namespace security = corvane::security;
        return security::LoadEntry({security::CredentialKind::IppLogin, host, {}}, credentials) ==
               security::StoreResult::Ok;
    };
}

}  // namespace corvane::net
