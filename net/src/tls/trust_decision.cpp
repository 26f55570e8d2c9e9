#include "net/tls/trust_decision.h"

namespace corvane::net::tls {

Decision Decide(const std::string* pinned, std::string_view fingerprint, const SystemCheckOnDemand& check) {
    if (pinned != nullptr && *pinned == fingerprint) return {Trust::Pinned, false};
    const SystemCheck system = check();
    if (system == SystemCheck::Trusted) return {Trust::SystemTrusted, true};
    if (pinned != nullptr) return {Trust::Changed, false};
    if (system == SystemCheck::SelfSigned) return {Trust::FirstUse, true};
    return {Trust::Untrusted, false};
}

Decision Decide(const std::string* pinned, const PeerCertificate& peer) {
    return Decide(pinned, peer.fingerprint, [&peer] { return peer.check; });
}

}  // namespace corvane::net::tls
