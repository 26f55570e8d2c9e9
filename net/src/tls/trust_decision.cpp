#include "net/tls/trust_decision.h"

namespace corvane::net::tls {

Decision Decide(const std::string* pinned, const PeerCertificate& peer) {
    if (pinned != nullptr && *pinned == peer.fingerprint) return {Trust::Pinned, false};
    if (peer.check == SystemCheck::Trusted) return {Trust::SystemTrusted, true};
    if (pinned != nullptr) return {Trust::Changed, false};
    if (peer.check == SystemCheck::SelfSigned) return {Trust::FirstUse, true};
    return {Trust::Untrusted, false};
}

}  // namespace corvane::net::tls
