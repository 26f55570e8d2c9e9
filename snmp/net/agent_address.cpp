#include "agent_address.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "library_kit/ascii_case.h"

namespace snmpbridge::net {
namespace {

using corvane::kit::StartsWithIgnoringCase;

struct Scheme {
    std::string_view prefix;
    snmp::Version version;
};
constexpr std::array<Scheme, 2> kSchemes = {{
    {"snmp://", snmp::Version::V2c},
    {"snmpv1://", snmp::Version::V1},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the '%': in "%4" i + 2 equals the size, so it is refused,
        // while "%40" gives 4 * 16 + 0 = 64, the '@'.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool HostNameCharacters(std::string_view host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
}

// The required ':' keeps a bracketed name such as "[cafe]" out, although its characters are all
// hex digits, and refuses an empty host too.
bool Ipv6Characters(std::string_view host) {
    return host.find(':') != std::string_view::npos && std::all_of(host.begin(), host.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
           });
}

std::optional<uint16_t> PortOf(std::string_view digits) {
    // Five digits reach at most 99999, so the sum below cannot overflow before the range check.
    // Leading zeros count: "00161" is 161, but "000161" is refused.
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
        address.host = std::string(text.substr(1, close - 1));
        if (!Ipv6Characters(address.host)) return false;
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            portText = rest.substr(1);
            if (portText.empty()) return false;
        }
    } else {
        const std::size_t colon = text.find(':');
        // Without a colon the count is npos and the whole text is the host. IPv6 without brackets
        // fails: "::1" leaves an empty host, and "fe80::1" leaves ":1" as the port.
        address.host = std::string(text.substr(0, colon));
        if (!HostNameCharacters(address.host)) return false;
        if (colon != std::string_view::npos) {
            portText = text.substr(colon + 1);
            if (portText.empty()) return false;
        }
    }
    if (!portText.empty()) {
        const auto port = PortOf(portText);
        if (!port) return false;
        address.port = *port;
    }
    return true;
}

}  // namespace

std::string AgentAddress::Display() const {
    const bool v6 = host.find(':') != std::string::npos;
    std::string text = version == snmp::Version::V1 ? "snmpv1://" : "snmp://";
    text += v6 ? "[" + host + "]" : host;
    return text + ":" + std::to_string(port);
}

std::optional<AgentAddress> ParseAgentAddress(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return std::nullopt;
    }
    AgentAddress address;
    std::string_view authority = text;
    bool schemeGiven = false;
    for (const Scheme& scheme : kSchemes) {
        if (StartsWithIgnoringCase(text, scheme.prefix)) {
            authority = text.substr(scheme.prefix.size());
            address.version = scheme.version;
            schemeGiven = true;
            break;
        }
    }
    if (!schemeGiven && text.find("://") != std::string_view::npos) return std::nullopt;
    if (schemeGiven && !authority.empty() && authority.back() == '/') authority.remove_suffix(1);
    if (authority.find_first_of("/?#") != std::string_view::npos) return std::nullopt;

    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        if (!schemeGiven) return std::nullopt;
        const auto community = Unescape(authority.substr(0, at));
        if (!community || community->empty() || community->size() > kMaxCommunity) return std::nullopt;
        address.community = *community;
        authority = authority.substr(at + 1);
    }
    if (!ParseHostPort(authority, address)) return std::nullopt;
    return address;
}

}  // namespace snmpbridge::net
