/*
 * Finds authentication protocols by name and makes keys in two stages, a stretched passphrase
 * digest and then its localized form, both through DigestKey, which wipes its inputs.
 */
#include "usm/usm_keys.h"

namespace snmpbridge::usm {
namespace {

constexpr std::size_t kPassphraseStretch = 1024 * 1024;

// The digest of `input` as a key; `input` and the digest's copy are wiped.
std::optional<Secret> DigestKey(HashAlgorithm hash, std::string& input) {
    auto digest = corvane::security::Hash(hash, input);
    corvane::security::WipeBytes(input);
    if (!digest) return std::nullopt;
    Secret key(*digest);
    corvane::security::WipeBytes(*digest);
    return key;
}

}  // namespace

const AuthProtocol* FindAuthProtocol(std::string_view name) {
    for (const AuthProtocol& protocol : kAuthProtocols) {
        if (protocol.name == name) return &protocol;
    }
    return nullptr;
}

std::optional<Secret> PassphraseKey(HashAlgorithm hash, std::string_view passphrase) {
    // With an empty passphrase the loop below would never grow the buffer and so never end.
    if (passphrase.empty()) return std::nullopt;
    std::string stretched;
    stretched.reserve(kPassphraseStretch);
    // The last copy is cut to fit: a 10-byte passphrase goes in 104,857 times, then 6 bytes of it,
    // for exactly 1,048,576.
    while (stretched.size() < kPassphraseStretch) {
        stretched.append(passphrase.substr(0, kPassphraseStretch - stretched.size()));
    }
    return DigestKey(hash, stretched);
}

std::optional<Secret> LocalizedKey(HashAlgorithm hash, const Secret& userKey, std::string_view engineId) {
    std::string input;
    input.append(userKey.Reveal()).append(engineId).append(userKey.Reveal());
    return DigestKey(hash, input);
}

}  // namespace snmpbridge::usm
