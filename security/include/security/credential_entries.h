// The kinds of entry the credential store holds, keyed by what they open, and
// the one place their names are made and read:
//
//   IPP login                 HOST                      the login a server asks for
//   SNMP community            snmp://HOST               user "community"
//   SNMPv3 user               snmpv3://USER@HOST        its authentication passphrase
//   SNMPv3 privacy passphrase snmpv3://USER@HOST#priv   when it differs from the above
//
// HOST is lower-cased, without port or path; an IPv6 literal is bracketed in
// the forms with a scheme and bare in an IPP login's ("::1", as it always
// was). The name a user gives `vezavodi-query credentials` is the entry's
// key itself.
//
// Stores written before the kinds had their own names hold "HOST" for an IPP
// login and for an SNMPv3 user alike, and "HOST#priv" for a privacy
// passphrase. Both are still read: an SNMPv3 look-up with no entry of its own
// takes the old entry of the same host when it holds the same user. "HOST#priv"
// becomes "snmpv3://USER@HOST#priv" at the store's next change (in the
// Credential Manager: the next change of an entry of that host).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::security {

enum class CredentialKind {
    IppLogin,
    SnmpCommunity,
    SnmpV3User,
    SnmpV3Privacy,
};

// What an entry opens: its kind, the host and, for SNMPv3, the user (part of
// the name). For an IPP login or a community the user is what the entry holds.
struct EntryName {
    CredentialKind kind = CredentialKind::IppLogin;
    std::string host;  // without brackets, as an address holds it
    std::string user;
};

// The user an SNMP community's entry holds.
inline constexpr std::string_view kCommunityUser = "community";

// The kind as a user reads it ("IPP login", "SNMPv3 user", ...).
std::string_view KindLabel(CredentialKind kind);

// The store key of `name` (see above), which is also the name `vezavodi-query
// credentials set|forget` takes. `name.user` counts for SNMPv3 only.
std::string EntryKey(const EntryName& name);

// What follows `vezavodi-query credentials set` for `name`: the key, and for
// an IPP login its user; "HOST" and "USER" stand for a host or user not given.
std::string SetArguments(const EntryName& name);

// The entry a name (as a user writes it, or a key of the store) stands for.
// A name that is never looked up (a port, a path, a user where the name has
// none, another scheme, control characters) gives `expected` instead: the
// entry that is meant, when it can be told (its user may be empty).
struct ParsedEntryName {
    std::optional<EntryName> name;
    std::optional<EntryName> expected;
};
ParsedEntryName ParseEntryName(std::string_view written);

// Whether `user` can be stored: 1 to 255 bytes, no control characters.
bool ValidUserName(std::string_view user);

// The keys an older store used for what `name` opens (read only when the
// store holds nothing under EntryKey(name); their user must be name.user).
std::vector<std::string> OldEntryKeys(const EntryName& name);

// The key an entry of an older store is written under at the next change
// (holding `user`), or nothing when `key` is current.
std::optional<std::string> CurrentKeyOf(std::string_view key, std::string_view user);

}  // namespace corvane::security
