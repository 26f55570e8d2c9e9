// USM keys: the authentication protocols, a passphrase made into a key
// (RFC 3414 A.2, RFC 7860 for SHA-256) and the key localized for one engine.
// Keys are Secrets: wiped when dropped, never printed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "security/crypto.h"
#include "security/secret.h"

namespace snmpbridge::usm {

using corvane::security::HashAlgorithm;
using corvane::security::Secret;

struct AuthProtocol {
    std::string_view name;  // as an address names it: "?auth=<name>"
    HashAlgorithm hash;
    std::size_t macLength;  // bytes of the HMAC carried in a message
};

// HMAC-SHA-256 with a 24-byte MAC (usmHMAC192SHA256AuthProtocol, the
// default) and HMAC-SHA-1-96 (usmHMACSHAAuthProtocol).
inline constexpr std::array kAuthProtocols = {
    AuthProtocol{"sha256", HashAlgorithm::Sha256, 24},
    AuthProtocol{"sha1", HashAlgorithm::Sha1, 12},
};
inline constexpr const AuthProtocol& kDefaultAuthProtocol = kAuthProtocols[0];

// The protocol named `name` (case-sensitive), or none.
const AuthProtocol* FindAuthProtocol(std::string_view name);

// AES-128 keys are the first 16 bytes of the localized privacy key.
inline constexpr std::size_t kAesKeyLength = 16;

// The user's key Ku: the digest of 1 MiB of the passphrase repeated. Nothing
// for an empty passphrase or when the system cannot hash.
std::optional<Secret> PassphraseKey(HashAlgorithm hash, std::string_view passphrase);

// Kul = H(Ku || engineId || Ku).
std::optional<Secret> LocalizedKey(HashAlgorithm hash, const Secret& userKey, std::string_view engineId);

}  // namespace snmpbridge::usm
