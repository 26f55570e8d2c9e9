/*
 * Turns address text into an AgentAddress and an AgentAddress back into display text.
 * ParseAgentAddress takes the text apart from the outside in: scheme, v3's query, one closing
 * slash, user info, then host and port. The order matters, since each step removes characters that
 * a later test would refuse. The helpers fill the address as they go and return false on bad
 * input; the partly filled address is then dropped, so a caller gets a complete one or nullopt.
 */
#include "agent/agent_address.h"

#include <algorithm>
#include <cctype>

#include "ber/usm_message.h"
#include "snmpbridge/agent_address_text.h"

namespace snmpbridge::net {
namespace {

constexpr std::string_view kAuthQuery = "?auth=";

bool HostNameCharacters(std::string_view host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // above 0x7F can have.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
}

// Looks at the characters only, not at their grouping. The colon is required, so "[abc]" is
// refused although its letters are hexadecimal digits.
bool Ipv6Characters(std::string_view host) {
    return host.find(':') != std::string_view::npos && std::all_of(host.begin(), host.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
           });
}

std::optional<uint16_t> PortOf(std::string_view digits) {
    // Five digits give at most 99999, so the sum below cannot overflow. Leading zeros count as
    // digits: "00161" is 161, "000161" is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    uint32_t port = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        port = port * 10 + static_cast<uint32_t>(c - '0');
    }
    if (port == 0 || port > 65535) return std::nullopt;
    return static_cast<uint16_t>(port);
}

// "host", "host:port", "[v6]", "[v6]:port" into `address`.
bool ParseHostPort(std::string_view text, AgentAddress& address) {
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        // In "[::1]:1161" the bracket closes at index 4, so the host is the 3 characters "::1" and
        // the rest is ":1161".
        address.host = std::string(text.substr(1, close - 1));
        if (!Ipv6Characters(address.host)) return false;
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            portText = rest.substr(1);
            // An empty port text means "no port given" further down, so a colon with nothing after
            // it has to be refused here.
            if (portText.empty()) return false;
        }
    } else {
        // An IPv6 literal without brackets fails from here on: "::1" leaves an empty host, and
        // "fe80::1" leaves the port text ":1".
        const std::size_t colon = text.find(':');
        address.host = std::string(text.substr(0, colon));
        if (!HostNameCharacters(address.host)) return false;
        if (colon != std::string_view::npos) {
            portText = text.substr(colon + 1);
            if (portText.empty()) return false;
        }
    }
    // Without a port text the address keeps the port it came with, kSnmpPort for a new one.
    if (!portText.empty()) {
        const auto port = PortOf(portText);
        if (!port) return false;
        address.port = *port;
    }
    return true;
}

}  // namespace

// v3's "?auth=NAME" at the end of `authority`, taken off it.
bool TakeAuthProtocol(std::string_view& authority, AgentAddress& address) {
    const std::size_t query = authority.find('?');
    // No query is no error: the address keeps the protocol it has.
    if (query == std::string_view::npos) return true;
    const std::string_view parameter = authority.substr(query);
    if (parameter.substr(0, kAuthQuery.size()) != kAuthQuery) return false;
    // Everything after "?auth=" is looked up as one name, so a further parameter would become part
    // of the name and not be read separately.
    const usm::AuthProtocol* protocol = usm::FindAuthProtocol(parameter.substr(kAuthQuery.size()));
    if (protocol == nullptr) return false;
    address.user.auth = *protocol;
    authority = authority.substr(0, query);
    return true;
}

// The USM user (v3) or the community (v1, v2c: "public" only) before the '@'.
bool TakeUserInfo(std::string_view userInfo, AgentAddress& address) {
    // Decoded only after the caller has split at '@', so an escaped one stays in the name: "a%40b"
    // is the user "a@b".
    const auto text = PercentDecoded(userInfo);
    if (!text || text->empty()) return false;
    if (address.version == snmp::Version::V3) {
        // The limit counts decoded bytes: "%41" is one, not three.
        if (text->size() > snmp::kMaxUserName) return false;
        address.user.name = *text;
        return true;
    }
    if (*text != kPublicCommunity) return false;
    address.community = corvane::security::Secret(*text);
    address.communityWritten = true;
    return true;
}

std::string AgentAddress::Display() const {
    const bool v6 = host.find(':') != std::string::npos;
    std::string text;
    for (const AgentScheme& scheme : kAgentSchemes) {
        if (scheme.version == version) text = scheme.prefix;
    }
    // Encoding the name again keeps an '@' or '/' inside it from being read as a separator when
    // the text is parsed back.
    if (version == snmp::Version::V3) text += PercentEncoded(user.name) + "@";
    text += v6 ? "[" + host + "]" : host;
    text += ":" + std::to_string(port);
    // The default protocol is left out, since parsing fills it in when no query is given.
    if (version == snmp::Version::V3 && user.auth.name != usm::kDefaultAuthProtocol.name) {
        text += std::string(kAuthQuery) + std::string(user.auth.name);
    }
    return text;
}

std::optional<AgentAddress> ParseAgentAddress(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        // Without the cast, bytes above 0x7F could be negative and be refused here as control
        // characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return std::nullopt;
    }
    AgentAddress address;
    std::string_view authority = text;
    const AgentScheme* scheme = SchemeOf(text);
    const bool schemeGiven = scheme != nullptr;
    if (schemeGiven) {
        authority = text.substr(scheme->prefix.size());
        address.version = scheme->version;
    }
    if (!schemeGiven && text.find("://") != std::string_view::npos) return std::nullopt;
    const bool v3 = address.version == snmp::Version::V3;
    // Comes before the slash is taken off, because in "host/?auth=sha1" the slash is last only
    // once the query is gone. For v1 and v2c a '?' stays in and is refused below.
    if (v3 && !TakeAuthProtocol(authority, address)) return std::nullopt;
    // Takes off one slash only; a second one is refused by the next test.
    if (schemeGiven && !authority.empty() && authority.back() == '/') authority.remove_suffix(1);
    if (authority.find_first_of("/?#") != std::string_view::npos) return std::nullopt;

    // Splits at the last '@', since a host cannot contain one.
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos && v3) return std::nullopt;  // v3 names its user
    if (at != std::string_view::npos) {
        // User info needs a scheme: "public@host" alone is refused.
        if (!schemeGiven || !TakeUserInfo(authority.substr(0, at), address)) return std::nullopt;
        authority = authority.substr(at + 1);
    }
    if (!ParseHostPort(authority, address)) return std::nullopt;
    return address;
}

}  // namespace snmpbridge::net
