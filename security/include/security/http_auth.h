// HTTP authentication as a client answers it: the challenges of a
// WWW-Authenticate header (hostile input: bounded, refused when malformed),
// and the Authorization header for Basic (only over an encrypted channel) and
// Digest (SHA-256 or MD5, qop=auth, with cnonce and nonce count).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "security/secret.h"

namespace corvane::security {

// Limits on one WWW-Authenticate header: beyond them it is refused.
inline constexpr std::size_t kMaxChallengeHeader = 8192;
inline constexpr std::size_t kMaxChallenges = 16;
inline constexpr std::size_t kMaxChallengeParameters = 32;

struct Challenge {
    std::string scheme;                                           // lower-cased: "basic", "digest", ...
    std::vector<std::pair<std::string, std::string>> parameters;  // names lower-cased, values unquoted
    std::string token68;                                          // when the scheme has one instead

    // The value of parameter `name` (lower-case), or nothing.
    std::optional<std::string_view> Parameter(std::string_view name) const;
};

// Appends the challenges of one WWW-Authenticate header value to
// `challenges`; false (and nothing appended) when the value is malformed or
// over the limits above.
bool ParseChallenges(std::string_view header, std::vector<Challenge>& challenges);

// Whether the channel the header will travel on is encrypted: the caller
// states it, and Basic is refused on a cleartext one.
enum class Channel { Cleartext, Encrypted };

// The header a request answers with.
struct DigestRequest {
    std::string_view method;  // "POST"
    std::string_view uri;     // the request target, as sent in the request line
    std::string_view cnonce;  // NewClientNonce(), or fixed in tests
    uint32_t nonceCount = 1;  // 1 for the first request with this nonce
};

// The Authorization header value "Basic <base64(user:password)>"; nothing
// on a cleartext channel, or for a user with ':' or control characters.
std::optional<Secret> BasicAuthorization(Channel channel, std::string_view user, const Secret& password);

// The Authorization header value "Digest username=..., response=..." for a
// Digest challenge with algorithm MD5, SHA-256 (or their -sess forms; MD5
// when none is named) and qop auth (or none given). Nothing for another
// challenge, a qop without auth, or a user with control characters.
std::optional<Secret> DigestAuthorization(const Challenge& challenge, std::string_view user,
                                          const Secret& password, const DigestRequest& request);

// The challenge to answer among `challenges`: Digest SHA-256, else Digest
// MD5, else Basic when the channel is encrypted; nothing when none fits.
const Challenge* ChooseChallenge(const std::vector<Challenge>& challenges, Channel channel);

// A fresh client nonce (32 hexadecimal digits), or nothing without randomness.
std::optional<std::string> NewClientNonce();

}  // namespace corvane::security
