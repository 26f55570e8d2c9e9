/*
 * Turns entry names into store keys and reads them back, without touching a store. Keys are built
 * from the kind's row in kKindForms, while ParseEntryName splits a written name at its scheme and
 * passes the rest to ReadUsmName or ReadHostName, which share ReadHost. A name that cannot be
 * accepted goes through Refused, carrying the entry it seems to mean when a host could be read.
 * Writing and reading use the same table, so a changed form affects the keys of existing stores.
 */
#include "security/credential_entries.h"

#include <algorithm>
#include <array>

namespace corvane::security {
namespace {

constexpr std::size_t kMaxField = 255;
constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kOldPrivacySuffix = "#priv";

// How each kind is named: scheme, whether the user is part of the name, suffix.
struct KindForm {
    CredentialKind kind;
    std::string_view label;
    std::string_view scheme;  // without "://"; empty: none
    bool userInName;
    std::string_view suffix;
};

// Both SNMPv3 kinds share a scheme and differ only by suffix, so ReadUsmName has to look at the
// suffix first. Schemes and suffixes must be lower-case here, since they are compared with lowered
// text.
constexpr std::array<KindForm, 4> kKindForms{{
    {CredentialKind::IppLogin, "IPP login", "", false, ""},
    {CredentialKind::SnmpCommunity, "SNMP community", "snmp", false, ""},
    {CredentialKind::SnmpV3User, "SNMPv3 user", "snmpv3", true, ""},
    {CredentialKind::SnmpV3Privacy, "SNMPv3 privacy passphrase", "snmpv3", true, "#priv"},
}};

// Schemes of addresses whose credentials are stored under another form.
struct SchemeAlias {
    std::string_view scheme;
    CredentialKind kind;
};
constexpr std::array<SchemeAlias, 5> kSchemeAliases{{
    {"ipp", CredentialKind::IppLogin},
    {"ipps", CredentialKind::IppLogin},
    {"http", CredentialKind::IppLogin},
    {"https", CredentialKind::IppLogin},
    {"snmpv1", CredentialKind::SnmpCommunity},
}};

const KindForm& FormOf(CredentialKind kind) {
    for (const KindForm& form : kKindForms) {
        if (form.kind == kind) return form;
    }
    // A value outside the enumeration falls back to the IPP login's form, so the reference is
    // valid in every case.
    return kKindForms.front();
}

bool Control(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// ASCII letters only and independent of the locale, so the same host gives the same key
// everywhere; UTF-8 bytes stay as they are.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    // Only `text` is lowered, so `end` must already be lower-case.
    return text.size() >= end.size() && Lowered(text.substr(text.size() - end.size())) == end;
}

// Refuses the characters that separate the parts of a name, so a host cannot be mistaken for a
// user, path or suffix. The colon is allowed because IPv6 literals need it.
bool ValidHostName(std::string_view host) {
    if (host.empty() || host.size() > kMaxField) return false;
    return std::none_of(host.begin(), host.end(), [](char c) {
        return Control(c) || std::string_view(" @[]/?#\\").find(c) != std::string_view::npos;
    });
}

// A host as a name writes it: "host", "[v6]", or (without scheme) a bare IPv6
// literal. `clean` is false when a port, a path or a query follows, or an
// IPv6 literal lacks the brackets a form with a scheme needs.
struct HostPart {
    std::string host;
    bool clean = false;
};

// Gives the host even when the name has extra parts, so the caller can suggest the right entry;
// nothing only when no valid host is found. "Printer:631" gives "printer" and not clean, as does
// "::1" in a form with a scheme, while a bare "::1" is clean.
std::optional<HostPart> ReadHost(std::string_view text, bool schemeForm) {
    HostPart part;
    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        part.host = Lowered(text.substr(1, close - 1));
        rest = text.substr(close + 1);
        part.clean = rest.empty();
    } else {
        const std::size_t end = text.find_first_of("/?#");
        std::string_view hostAndPort = text.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : text.substr(end);
        const auto colons = std::count(hostAndPort.begin(), hostAndPort.end(), ':');
        // A single colon means a port, two or more an IPv6 literal. `rest` is set to ":" only to
        // be non-empty, which makes the part unclean.
        if (colons == 1) {
            hostAndPort = hostAndPort.substr(0, hostAndPort.find(':'));
            rest = ":";
        }
        part.host = Lowered(hostAndPort);
        part.clean = rest.empty() && (colons == 0 || (colons > 1 && !schemeForm));
    }
    if (!ValidHostName(part.host)) return std::nullopt;
    return part;
}

ParsedEntryName Refused(std::optional<EntryName> meant = std::nullopt) {
    ParsedEntryName parsed;
    parsed.expected = std::move(meant);
    return parsed;
}

ParsedEntryName Accepted(EntryName name) {
    ParsedEntryName parsed;
    parsed.name = std::move(name);
    return parsed;
}

// `rest` after "snmpv3://": USER@HOST, "#priv" after it for the privacy passphrase.
ParsedEntryName ReadUsmName(std::string_view rest) {
    EntryName name{CredentialKind::SnmpV3User, {}, {}};
    if (EndsWithIgnoringCase(rest, FormOf(CredentialKind::SnmpV3Privacy).suffix)) {
        name.kind = CredentialKind::SnmpV3Privacy;
        rest.remove_suffix(FormOf(name.kind).suffix.size());
    }
    // The last '@' separates the host, which cannot contain one, so a user may: "a@b@printer" is
    // user "a@b" at "printer".
    const std::size_t at = rest.rfind('@');
    const std::string_view user = at == std::string_view::npos ? std::string_view{} : rest.substr(0, at);
    const auto host = ReadHost(at == std::string_view::npos ? rest : rest.substr(at + 1), true);
    if (!host) return Refused();
    name.host = host->host;
    // The host is known but the user is missing or invalid, so the expected entry goes back with
    // its user empty.
    if (!ValidUserName(user)) return Refused(name);
    name.user = std::string(user);
    return host->clean ? Accepted(std::move(name)) : Refused(std::move(name));
}

// `rest` after "snmp://" (or another scheme whose entry has no user in its name).
ParsedEntryName ReadHostName(CredentialKind kind, std::string_view rest, bool exact) {
    // `exact` is false for alias schemes, whose names are refused even when the host is clean.
    const bool schemeForm = !FormOf(kind).scheme.empty();
    bool userinfo = false;
    // An '@' counts only before the first path, query or fragment character: "printer/a@b" has no
    // user part. When there is no such character the search gives npos, the largest value, and the
    // comparison still holds.
    if (const std::size_t at = rest.find('@');
        at != std::string_view::npos && at < rest.find_first_of("/?#")) {
        rest = rest.substr(at + 1);
        userinfo = true;
    }
    const auto host = ReadHost(rest, schemeForm);
    if (!host) return Refused();
    EntryName name{kind, host->host, {}};
    return exact && host->clean && !userinfo ? Accepted(std::move(name)) : Refused(std::move(name));
}

}  // namespace

std::string_view KindLabel(CredentialKind kind) {
    return FormOf(kind).label;
}

bool ValidUserName(std::string_view user) {
    return !user.empty() && user.size() <= kMaxField && std::none_of(user.begin(), user.end(), Control);
}

namespace {

// The key of `name` with `host` and `user` as their texts.
std::string KeyWithTexts(const EntryName& name, const std::string& host, const std::string& user) {
    const KindForm& form = FormOf(name.kind);
    if (form.scheme.empty()) return host;
    std::string key = std::string(form.scheme) + std::string(kSchemeEnd);
    if (form.userInName) key += user + "@";
    key += host.find(':') == std::string::npos ? host : "[" + host + "]";
    return key + std::string(form.suffix);
}

}  // namespace

std::string EntryKey(const EntryName& name) {
    // Only the host is lowered; the user keeps its case, so "Admin" and "admin" have separate
    // SNMPv3 entries.
    return KeyWithTexts(name, Lowered(name.host), name.user);
}

std::string SetArguments(const EntryName& name) {
    // The placeholder is chosen instead of the lowered host, so it stays in capitals.
    const std::string key = KeyWithTexts(name, name.host.empty() ? "HOST" : Lowered(name.host),
                                         name.user.empty() ? "USER" : name.user);
    if (name.kind != CredentialKind::IppLogin) return key;
    return key + " " + (name.user.empty() ? "USER" : name.user);
}

ParsedEntryName ParseEntryName(std::string_view written) {
    if (written.empty() || written.size() > 2 * kMaxField + 16 ||
        std::any_of(written.begin(), written.end(), Control)) {
        return Refused();
    }
    const std::size_t schemeEnd = written.find(kSchemeEnd);
    if (schemeEnd == std::string_view::npos) {
        // Must come before ReadHostName, which would take "#priv" for a fragment and suggest an
        // IPP login. The old form does not name its user, so the expected entry leaves it empty.
        if (EndsWithIgnoringCase(written, kOldPrivacySuffix)) {
            written.remove_suffix(kOldPrivacySuffix.size());
            const auto host = ReadHost(written, false);
            if (!host) return Refused();
            return Refused(EntryName{CredentialKind::SnmpV3Privacy, host->host, {}});
        }
        return ReadHostName(CredentialKind::IppLogin, written, true);
    }
    const std::string scheme = Lowered(written.substr(0, schemeEnd));
    const std::string_view rest = written.substr(schemeEnd + kSchemeEnd.size());
    if (scheme == FormOf(CredentialKind::SnmpV3User).scheme) return ReadUsmName(rest);
    if (scheme == FormOf(CredentialKind::SnmpCommunity).scheme) {
        return ReadHostName(CredentialKind::SnmpCommunity, rest, true);
    }
    for (const SchemeAlias& alias : kSchemeAliases) {
        if (alias.scheme == scheme) return ReadHostName(alias.kind, rest, false);
    }
    return Refused();
}

std::vector<std::string> OldEntryKeys(const EntryName& name) {
    const std::string host = Lowered(name.host);
    switch (name.kind) {
        case CredentialKind::SnmpV3User:
            return {host};
        case CredentialKind::SnmpV3Privacy:
            return {host + std::string(kOldPrivacySuffix)};
        case CredentialKind::IppLogin:
        // An IPP login's key has not changed, and a community has no older form.
        case CredentialKind::SnmpCommunity:
            break;
    }
    return {};
}

std::optional<std::string> CurrentKeyOf(std::string_view key, std::string_view user) {
    // Only the old privacy form can be told from its key. A bare "printer" may be an IPP login or
    // an SNMPv3 user, so it is left alone.
    if (key.find(kSchemeEnd) != std::string_view::npos || !EndsWithIgnoringCase(key, kOldPrivacySuffix) ||
        !ValidUserName(user)) {
        return std::nullopt;
    }
    key.remove_suffix(kOldPrivacySuffix.size());
    const auto host = ReadHost(key, false);
    if (!host || !host->clean) return std::nullopt;
    return EntryKey({CredentialKind::SnmpV3Privacy, host->host, std::string(user)});
}

}  // namespace corvane::security
