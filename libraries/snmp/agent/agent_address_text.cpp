/*
 * Holds the text rules for agent addresses: finding the scheme, percent escapes in both
 * directions, and telling whether an address carries a community other than the public one. That
 * last check builds on the other two and works on the raw text, without a full parse.
 */
#include "snmpbridge/agent_address_text.h"

#include <cctype>

#include "base/ascii_case.h"

namespace snmpbridge::net {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

const AgentScheme* SchemeOf(std::string_view text) {
    for (const AgentScheme& scheme : kAgentSchemes) {
        // The pointer leads into kAgentSchemes itself, not to a copy; the first prefix that fits
        // wins.
        if (corvane::base::StartsWithIgnoringCase(text, scheme.prefix)) return &scheme;
    }
    return nullptr;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be inside the text: "%4" is refused, while "%41" passes and gives 4 *
        // 16 + 1 = 65, an 'A'.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string PercentEncoded(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // '%' is escaped as well, otherwise a name containing "%41" would decode to something
        // else.
        if (byte <= ' ' || byte >= 0x7F || std::string_view("%@/:?#[]").find(c) != std::string_view::npos) {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool WritesSecretCommunity(std::string_view text) {
    const AgentScheme* scheme = SchemeOf(text);
    if (scheme == nullptr || scheme->version == snmp::Version::V3) return false;
    std::string_view authority = text.substr(scheme->prefix.size());
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return false;
    // A broken escape decodes to nullopt, which differs from the public community, so it counts as
    // secret. "publi%63" decodes to "public" and does not.
    return PercentDecoded(authority.substr(0, at)) != std::optional<std::string>(kPublicCommunity);
}

}  // namespace snmpbridge::net
