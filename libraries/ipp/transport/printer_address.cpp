#include "ippbridge/printer_address.h"

#include <cctype>

#include "base/ascii_case.h"

namespace ippbridge::net {

namespace {

using corvane::base::StartsWithIgnoringCase;

bool IsHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

// An IPv6 literal (without brackets), optionally with a zone "%name".
bool IsIpv6Literal(std::string_view host) {
    const std::size_t zone = host.find('%');
    std::string_view address = host.substr(0, zone);
    if (address.size() < 2 || address.find(':') == std::string_view::npos) return false;
    for (char c : address) {
        if (!IsIpv6Char(c)) return false;
    }
    if (zone != std::string_view::npos) {
        std::string_view name = host.substr(zone + 1);
        if (name.empty()) return false;
        for (char c : name) {
            if (!IsHostNameChar(c)) return false;
        }
    }
    return true;
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host) {
        if (!IsHostNameChar(c)) return false;
    }
    return true;
}

// 1..65535, decimal digits only.
bool ParsePort(std::string_view text, uint16_t& port) {
    if (text.empty() || text.size() > 5) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// "host", "host:port", "[v6]", "[v6]:port"; with `bareIpv6` also "v6" without brackets.
bool ParseAuthority(std::string_view authority, bool bareIpv6, PrinterAddress& address) {
    if (authority.empty()) return false;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        std::string_view host = authority.substr(1, close - 1);
        if (!IsIpv6Literal(host)) return false;
        address.host = std::string(host);
        std::string_view rest = authority.substr(close + 1);
        if (rest.empty()) return true;
        if (rest.front() != ':') return false;
        return ParsePort(rest.substr(1), address.port);
    }
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos && authority.find(':', colon + 1) != std::string_view::npos) {
        // Two colons or more: an IPv6 literal without brackets, no port.
        if (!bareIpv6 || !IsIpv6Literal(authority)) return false;
        address.host = std::string(authority);
        return true;
    }
    std::string_view host = authority.substr(0, colon);
    if (!IsHostName(host)) return false;
    address.host = std::string(host);
    if (colon == std::string_view::npos) return true;
    return ParsePort(authority.substr(colon + 1), address.port);
}

struct Scheme {
    std::string_view prefix;
    bool tls;
};

constexpr Scheme kSchemes[] = {
    {"ipp://", false},
    {"http://", false},
    {"ipps://", true},
    {"https://", true},
};

const Scheme* SchemeOf(std::string_view text) {
    for (const Scheme& scheme : kSchemes) {
        if (StartsWithIgnoringCase(text, scheme.prefix)) return &scheme;
    }
    return nullptr;
}

}  // namespace

std::string PrinterAddress::Uri() const {
    return (tls ? "ipps://" : "ipp://") + HostHeader() + path;
}

std::string PrinterAddress::HostHeader() const {
    return corvane::net::HostPort(host, port);
}

std::optional<PrinterAddress> ParsePrinterAddress(std::string_view text) {
    PrinterAddress address;
    for (char c : text) {
        // No white space or control characters anywhere (they would end up in an HTTP header).
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    }
    std::string_view rest;
    if (const Scheme* scheme = SchemeOf(text)) {
        rest = text.substr(scheme->prefix.size());
        address.tls = scheme->tls;
    } else {
        if (text.find("://") != std::string_view::npos) return std::nullopt;  // another scheme
        if (text.find('/') != std::string_view::npos) return std::nullopt;
        if (!ParseAuthority(text, true, address)) return std::nullopt;
        return address;
    }
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no user information
    if (!ParseAuthority(authority, false, address)) return std::nullopt;
    if (slash != std::string_view::npos) {
        std::string_view path = rest.substr(slash);
        if (path.find('#') != std::string_view::npos) return std::nullopt;
        address.path = std::string(path);
        address.pathGiven = true;
    }
    return address;
}

bool NamesServer(const PrinterAddress& address) {
    return address.pathGiven && (address.path.empty() || address.path == "/");
}

namespace {

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string QueuePath(std::string_view queueName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool dotsOnly = queueName == "." || queueName == "..";
    std::string path = "/printers/";
    for (const char c : queueName) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(c) && !dotsOnly) {
            path += c;
        } else {
            path += '%';
            path += kHex[byte >> 4];
            path += kHex[byte & 0x0F];
        }
    }
    return path;
}

std::optional<std::string> QueueUri(std::string_view serverAddress, std::string_view queueName) {
    auto address = ParsePrinterAddress(serverAddress);
    if (!address || (address->pathGiven && !NamesServer(*address))) return std::nullopt;
    address->path = QueuePath(queueName);
    address->pathGiven = true;
    return address->Uri();
}

}  // namespace ippbridge::net
