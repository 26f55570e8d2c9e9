/*
 * Turns a DER certificate into its SHA-256 as uppercase hex pairs joined by colons, or an empty
 * text when hashing fails.
 */
#include "net/tls/tls_stream.h"
#include "security/crypto.h"

namespace corvane::net::tls {

std::string FingerprintText(std::string_view derCertificate) {
    const auto digest = corvane::security::Hash(corvane::security::HashAlgorithm::Sha256, derCertificate);
    if (!digest) return "";
    std::string text;
    for (const char c : corvane::security::Hex(*digest)) {
        // Sizes 2, 5, 8 end a pair, so no colon trails.
        if (!text.empty() && text.size() % 3 == 2) text += ':';
        text += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

}  // namespace corvane::net::tls
