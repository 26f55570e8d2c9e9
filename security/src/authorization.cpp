// The Authorization header values of Basic and Digest (qop=auth).
#include <cstdio>

#include "base/ascii_case.h"
#include "security/crypto.h"
#include "security/http_auth.h"

namespace corvane::security {
namespace {

using corvane::base::EqualsIgnoringCase;

// Finds any byte below 0x20 or DEL. Both header builders refuse such text, so a CR or LF in a user
// name cannot end the header line early. Bytes from 0x80 up pass, which keeps UTF-8 names usable;
// the cast to unsigned matters because a signed char would make them negative and so below 0x20.
bool HasControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// Takes three bytes at a time as a 24-bit group and writes four 6-bit letters: "a:b" becomes
// "YTpi". A last group of one or two bytes is padded with '=', so "a" becomes "YQ==".
std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // The exact final length, so the text does not reallocate while it grows: 5 bytes give (5 + 2)
    // / 3 * 4 = 8 letters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        text += left > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    return text;
}

// `value` as a quoted-string.
std::string Quoted(std::string_view value) {
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// `session` marks the -sess forms, whose first hash is hashed once more with both nonces in
// DigestResponse.
struct DigestAlgorithm {
    std::string_view name;
    HashAlgorithm hash;
    bool session;
};

constexpr DigestAlgorithm kDigestAlgorithms[] = {
    {"MD5", HashAlgorithm::Md5, false},
    {"MD5-sess", HashAlgorithm::Md5, true},
    {"SHA-256", HashAlgorithm::Sha256, false},
    {"SHA-256-sess", HashAlgorithm::Sha256, true},
};

// A challenge without the parameter counts as MD5; a name outside the table gives nullptr, which
// callers must check. The pointer leads into the constant table, so it outlives the challenge.
const DigestAlgorithm* AlgorithmOf(const Challenge& challenge) {
    const std::string_view name = challenge.Parameter("algorithm").value_or("MD5");
    for (const DigestAlgorithm& algorithm : kDigestAlgorithms) {
        if (EqualsIgnoringCase(algorithm.name, name)) return &algorithm;
    }
    return nullptr;
}

// Whether the qop list "auth, auth-int" names auth.
bool OffersAuth(std::string_view qops) {
    while (!qops.empty()) {
        const std::size_t comma = qops.find(',');
        std::string_view item = qops.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        // The whole item is compared, so "auth-int" alone does not count as auth.
        if (EqualsIgnoringCase(item, "auth")) return true;
        qops = comma == std::string_view::npos ? std::string_view{} : qops.substr(comma + 1);
    }
    return false;
}

// The digest formulas join hexadecimal text, not raw digests, so each step goes through here.
std::optional<std::string> HexHash(HashAlgorithm algorithm, std::string_view data) {
    const auto digest = Hash(algorithm, data);
    if (!digest) return std::nullopt;
    return Hex(*digest);
}

// The response of RFC 7616 section 3.4.1 (or, without qop, of RFC 2069).
std::optional<std::string> DigestResponse(const DigestAlgorithm& algorithm, std::string_view user,
                                          const Secret& password, std::string_view realm,
                                          std::string_view nonce, const DigestRequest& request,
                                          std::string_view nc, bool qop) {
    // `a1` holds the password in the clear, so it is wiped right after hashing and before any
    // return.
    std::string a1 = std::string(user) + ":" + std::string(realm) + ":" + std::string(password.Reveal());
    auto ha1 = HexHash(algorithm.hash, a1);
    WipeBytes(a1);
    if (ha1 && algorithm.session) {
        ha1 = HexHash(algorithm.hash, *ha1 + ":" + std::string(nonce) + ":" + std::string(request.cnonce));
    }
    const auto ha2 = HexHash(algorithm.hash, std::string(request.method) + ":" + std::string(request.uri));
    if (!ha1 || !ha2) return std::nullopt;
    // With qop the hashed text is HA1:nonce:00000001:cnonce:auth:HA2 for a first request; without
    // it the tail is empty and HA1:nonce:HA2 remains.
    const std::string tail = qop ? std::string(nc) + ":" + std::string(request.cnonce) + ":auth:" : "";
    return HexHash(algorithm.hash, *ha1 + ":" + std::string(nonce) + ":" + tail + *ha2);
}

}  // namespace

std::optional<Secret> BasicAuthorization(Channel channel, std::string_view user, const Secret& password) {
    // The receiver splits the pair at its first colon, so a colon in the user would move part of
    // the name into the password. Colons in the password are harmless; control characters there
    // are refused as well.
    if (channel != Channel::Encrypted || user.find(':') != std::string_view::npos || HasControl(user) ||
        HasControl(password.Reveal())) {
        return std::nullopt;
    }
    std::string pair = std::string(user) + ":" + std::string(password.Reveal());
    Secret header("Basic " + Base64(pair));
    WipeBytes(pair);
    return header;
}

std::optional<Secret> DigestAuthorization(const Challenge& challenge, std::string_view user,
                                          const Secret& password, const DigestRequest& request) {
    const DigestAlgorithm* algorithm = AlgorithmOf(challenge);
    const auto nonce = challenge.Parameter("nonce");
    const auto qops = challenge.Parameter("qop");
    // Presence decides, not content: an empty qop parameter is present but offers no auth, so the
    // challenge is refused.
    const bool qop = qops.has_value();
    if (challenge.scheme != "digest" || algorithm == nullptr || !nonce || (qop && !OffersAuth(*qops)) ||
        HasControl(user) || HasControl(request.uri) || HasControl(request.cnonce) || request.cnonce.empty()) {
        return std::nullopt;
    }
    // A missing realm is hashed as empty text and also sent as an empty realm; the two must stay
    // the same or the response will not match.
    const std::string_view realm = challenge.Parameter("realm").value_or("");
    // Eight digits and the terminator, enough for the largest 32-bit count. The same text is
    // hashed and sent, so 1 is "00000001" in both places.
    char nc[9];
    std::snprintf(nc, sizeof nc, "%08x", static_cast<unsigned>(request.nonceCount));
    const auto response = DigestResponse(*algorithm, user, password, realm, *nonce, request, nc, qop);
    if (!response) return std::nullopt;
    std::string header =
        "Digest username=" + Quoted(user) + ", realm=" + Quoted(realm) + ", uri=" + Quoted(request.uri);
    // Named only when the challenge named one, in the table's spelling: "md5" is answered as MD5.
    if (challenge.Parameter("algorithm")) header += ", algorithm=" + std::string(algorithm->name);
    header += ", nonce=" + Quoted(*nonce);
    if (qop) header += ", nc=" + std::string(nc) + ", cnonce=" + Quoted(request.cnonce) + ", qop=auth";
    header += ", response=" + Quoted(*response);
    // Handed back as the server gave it; it plays no part in the hash.
    if (const auto opaque = challenge.Parameter("opaque")) header += ", opaque=" + Quoted(*opaque);
    return Secret(header);
}

// Ranks each challenge: 3 for SHA-256, 2 for MD5, 1 for Basic, 0 for one that cannot be answered.
// The result points into `challenges`, so the vector must outlive it unchanged.
const Challenge* ChooseChallenge(const std::vector<Challenge>& challenges, Channel channel) {
    const Challenge* chosen = nullptr;
    int best = 0;
    for (const Challenge& challenge : challenges) {
        int rank = 0;
        const auto qops = challenge.Parameter("qop");
        if (challenge.scheme == "digest" && challenge.Parameter("nonce") && (!qops || OffersAuth(*qops))) {
            if (const DigestAlgorithm* algorithm = AlgorithmOf(challenge)) {
                rank = algorithm->hash == HashAlgorithm::Sha256 ? 3 : 2;
            }
        } else if (challenge.scheme == "basic" && channel == Channel::Encrypted) {
            rank = 1;
        }
        // Strictly greater, so the first of several equal challenges wins and rank 0 is never
        // chosen.
        if (rank > best) {
            best = rank;
            chosen = &challenge;
        }
    }
    return chosen;
}

std::optional<std::string> NewClientNonce() {
    // 16 bytes become the 32 digits. Without them there is no weaker substitute, and the caller
    // gets nothing.
    const auto bytes = RandomBytes(16);
    if (!bytes) return std::nullopt;
    return Hex(*bytes);
}

}  // namespace corvane::security
