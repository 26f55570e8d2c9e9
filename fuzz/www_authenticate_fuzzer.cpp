// The WWW-Authenticate parser of the security library on any bytes, as a
// server's 401 could send them: within its limits, and every challenge it
// accepts is answered (or refused) without a line break reaching the header.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "security/http_auth.h"

using vezavodi::fuzz::Require;
namespace security = corvane::security;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view header(reinterpret_cast<const char*>(data), size);
    std::vector<security::Challenge> challenges;
    if (!security::ParseChallenges(header, challenges)) {
        Require(challenges.empty(), "a refused header left challenges behind");
        return 0;
    }
    Require(header.size() <= security::kMaxChallengeHeader, "a header over the limit was accepted");
    Require(challenges.size() <= security::kMaxChallenges, "more challenges than the limit");
    const security::Secret password("password");
    for (const security::Challenge& challenge : challenges) {
        Require(challenge.parameters.size() <= security::kMaxChallengeParameters,
                "more parameters than the limit");
        const auto answer =
            security::DigestAuthorization(challenge, "user", password, {"POST", "/ipp/print", "0a4f113b", 1});
        if (answer) {
            Require(answer->Reveal().find_first_of("\r\n") == std::string_view::npos,
                    "a line break in an Authorization header");
        }
    }
    security::ChooseChallenge(challenges, security::Channel::Encrypted);
    return 0;
}
