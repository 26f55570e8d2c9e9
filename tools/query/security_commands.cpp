/*
 * Carries out the subcommands that set, forget and list stored credentials, and that show, pin and
 * unpin server certificates, turning each outcome into text and an exit code. Credential commands
 * parse the written name into an EntryName first, and kind, host and user from it then steer the
 * prompt, the store call and the wording of the answer. Certificate commands parse a server
 * address and use its HostHeader() as the key into the PinStore; showing and trusting also open a
 * TLS connection to get the certificate. Answers go to the caller's stream and complaints to
 * std::cerr, so output can be piped without mixing the two. Nothing is kept between calls except
 * in the credential store and the pin file.
 */
#include "query/security_commands.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <vector>

#include "common/address_secrets.h"
#include "common/result_text.h"
#include "corvane/result_codes.h"
#include "ippbridge/printer_address.h"
#include "ippbridge/timeouts.h"
#include "library_kit/net_result_code.h"
#include "net/tls/pin_store.h"
#include "net/tls/tls_connector.h"
#include "query/password_prompt.h"
#include "query/query_error.h"
#include "security/community.h"
#include "security/credential_entries.h"
#include "security/credential_store.h"
#include "security/store_file.h"

namespace vezavodi::query {
namespace {

namespace security = corvane::security;
namespace tls = corvane::net::tls;
using corvane::security::FileResult;

// BadArgument is reported as a usage error because the input was at fault; every other result
// counts as a failed query. Callers deal with Ok, and with NotFound where it is harmless, before
// they come here.
int StoreFailure(security::StoreResult result) {
    std::cerr << "vezavodi-query: " << security::StoreResultText(result) << " ("
              << security::CredentialStoreLocation() << ")\n";
    return result == security::StoreResult::BadArgument ? kExitUsage : kExitQueryFailed;
}

// The server a certificate belongs to: "host", "host:port" or an ipp(s)://
// URI, port 631 unless given.
std::optional<ippbridge::net::PrinterAddress> ServerAddress(const std::string& text) {
    auto address = ippbridge::net::ParsePrinterAddress(text);
    // The complaint is printed here, so a caller that gets nothing back only has to return
    // kExitUsage.
    if (!address) std::cerr << "vezavodi-query: not a server address: " << text << "\n";
    return address;
}

// Why the pins could not be used, for the user; the exit code.
int PinStoreFailure(const tls::PinStore& pins, FileResult result) {
    std::cerr << "vezavodi-query: the certificate pins " << pins.FilePath() << ": " << FileResultText(result)
              << "\n";
    return kExitQueryFailed;
}

// Connects to `address` over TLS; prints why not and gives the exit code.
int Fetch(const ippbridge::net::PrinterAddress& address, tls::PeerCertificate& peer) {
    // Only the certificate is wanted: the stream is owned by this function and dropped on return,
    // while `peer` outlives it in the caller.
    std::unique_ptr<corvane::net::Stream> secured;
    // The limit is a duration but ConnectTls is handed a point in time, so it is added to the
    // clock right before the call.
    const corvane::net::Timeouts limits = ippbridge::net::TimeoutsInForce();
    const int32_t code = corvane::kit::NetResultCode(tls::ConnectTls(
        address.host, address.port, corvane::net::Clock::now() + limits.connect, secured, peer));
    if (code == corvane::kOk) return kExitOk;
    std::cerr << "vezavodi-query: no TLS connection to " << address.HostHeader() << ": " << ResultName(code)
              << "\n";
    return kExitNoServer;
}

// The system's verdict as the user reads it.
std::string SystemTrustText(const tls::PeerCertificate& peer) {
    switch (peer.check) {
        case tls::SystemCheck::Trusted:
            return "yes";
        case tls::SystemCheck::SelfSigned:
            return "no: self-signed, trusted by its pin";
        case tls::SystemCheck::Failed:
            break;
    }
    // Reached only through Failed, or a value outside the enumerators; the self-signed case has
    // returned already, which is why the text can rule it out.
    return "no: " + peer.problem + " (not self-signed)";
}

// Says that `written` names no entry, with the form that is looked up; the
// text itself is not repeated (it may carry a community).
int RefuseName(const std::optional<security::EntryName>& expected) {
    std::cerr << "vezavodi-query: no credentials are looked up under that name; ";
    // `expected` is set when the parser could tell what was probably meant, and then the exact
    // command is shown; otherwise the general list of forms has to do.
    if (expected) {
        std::cerr << "the " << security::KindLabel(expected->kind) << " of " << expected->host
                  << " is stored with: vezavodi-query credentials set " << security::SetArguments(*expected)
                  << "\n";
    } else {
        std::cerr << "the names are HOST (an IPP login: credentials set HOST USER), snmp://HOST (an SNMP "
                     "community), snmpv3://USER@HOST (an SNMPv3 user's authentication passphrase) and "
                     "snmpv3://USER@HOST#priv (its privacy passphrase, when it differs); HOST without "
                     "port or path, an IPv6 literal in brackets after a scheme\n";
    }
    return kExitUsage;
}

// The entry `written` names, or nothing (said) when it names none.
std::optional<security::EntryName> NamedEntry(const std::string& written) {
    security::ParsedEntryName parsed = security::ParseEntryName(written);
    // The exit code of RefuseName is ignored here, since an empty return already tells the caller
    // to stop with kExitUsage.
    if (!parsed.name) RefuseName(parsed.expected);
    return std::move(parsed.name);
}

// The user of an IPP login comes as its own argument; the other names hold
// theirs (a community has none). Says what is wrong and gives false.
bool UserArgumentFits(security::EntryName& name, const std::optional<std::string>& userGiven) {
    // For the other kinds a USER argument is an error even if it equals the user inside the name,
    // so there is only one place to give it.
    if (name.kind != security::CredentialKind::IppLogin) {
        if (!userGiven) return true;
        std::cerr << "vezavodi-query: the " << security::KindLabel(name.kind)
                  << " takes no USER argument: vezavodi-query credentials set "
                  << security::SetArguments(name) << "\n";
        return false;
    }
    if (!userGiven) {
        std::cerr << "vezavodi-query: an IPP login needs its USER: vezavodi-query credentials set "
                  << security::SetArguments(name) << " (an SNMP community: " << tools::kStoreCommunityCommand
                  << ")\n";
        return false;
    }
    if (!security::ValidUserName(*userGiven)) {
        std::cerr << "vezavodi-query: a user name is 1 to 255 bytes without control characters\n";
        return false;
    }
    // Completes the entry: until this point an IPP login has no user from the command line.
    // Prompt, Store and SayStored read name.user, so this check has to run before them.
    name.user = *userGiven;
    return true;
}

// Names what the secret opens, so that the user can tell an authentication from a privacy
// passphrase. For an IPP login, name.user must already have been filled in by UserArgumentFits.
std::string Prompt(const security::EntryName& name) {
    switch (name.kind) {
        case security::CredentialKind::IppLogin:
            return "Password of " + name.user + " at " + name.host + ": ";
        case security::CredentialKind::SnmpCommunity:
            return "Community for " + security::EntryKey(name) + ": ";
        case security::CredentialKind::SnmpV3User:
            return "Authentication passphrase of " + name.user + " at " + name.host + ": ";
        case security::CredentialKind::SnmpV3Privacy:
            return "Privacy passphrase of " + name.user + " at " + name.host + ": ";
    }
    // Not reached for the four kinds above; it gives the function a return value on every path.
    return "Password: ";
}

// "the IPP login of HOST", "the SNMPv3 user alice of HOST", ...
std::string EntryText(const security::EntryName& name) {
    std::string text = "the " + std::string(security::KindLabel(name.kind));
    // A user entry reads "the ... alice of HOST", whereas a privacy entry needs one more "of":
    // "the ... of alice of HOST". The other kinds name no user here; SayStored adds the one of an
    // IPP login itself.
    if (name.kind == security::CredentialKind::SnmpV3User) text += " " + name.user;
    if (name.kind == security::CredentialKind::SnmpV3Privacy) text += " of " + name.user;
    return text + " of " + name.host;
}

// Writes the secret through the call that suits its kind and takes ownership of it, so the
// caller's copy is spent afterwards. `replaced` stays empty when nothing was overwritten; for an
// IPP login it holds the user name of the old entry, which SayStored prints.
security::StoreResult Store(const security::EntryName& name, security::Secret secret,
                            std::optional<std::string>& replaced) {
    if (name.kind == security::CredentialKind::SnmpCommunity) {
        return security::SaveCommunity(name.host, std::move(secret), &replaced);
    }
    return security::SaveEntry(name, {name.user, std::move(secret)}, &replaced);
}

// After an IPP login of another user replaced one: an SNMPv3 user of that
// name read the old entry when it had none of its own (an older store).
void SayOldUserEntry(const security::EntryName& name, const std::string& replacedUser, std::ostream& out) {
    const security::EntryName v3{security::CredentialKind::SnmpV3User, name.host, replacedUser};
    security::Credentials unused;
    // Only the result matters, the loaded credentials are discarded. The hint appears solely on
    // NotFound: with an entry of its own the SNMPv3 user is unaffected, and a failed read does not
    // spoil a store that has already succeeded.
    if (security::LoadCredentials(security::EntryKey(v3), unused) != security::StoreResult::NotFound) return;
    out << "  (if the SNMPv3 user " << replacedUser << " used it, store its passphrase with: "
        << "vezavodi-query credentials set " << security::SetArguments(v3) << ")\n";
}

// Reports a finished store. Only an IPP login mentions users: replacing anna by ben ends in "(was
// user anna, now ben)", a first store in "(user ben)". For the other kinds `replaced` merely
// chooses between "Replaced" and "Stored".
void SayStored(const security::EntryName& name, const std::optional<std::string>& replaced,
               std::ostream& out) {
    const bool login = name.kind == security::CredentialKind::IppLogin;
    std::string said = replaced ? "Replaced " : "Stored ";
    said += EntryText(name);
    if (login && replaced) said += " (was user " + *replaced + ", now " + name.user + ")";
    if (login && !replaced) said += " (user " + name.user + ")";
    out << said << " in " << security::CredentialStoreLocation() << "\n";
    // With an unchanged user name only the password is new, so there is no former user to warn
    // about.
    if (login && replaced && *replaced != name.user) SayOldUserEntry(name, *replaced, out);
}

// Takes a name the parser rejects and tries it as a raw store key, which lets entries listed as
// "not looked up" be removed. If that does not succeed, the name is refused in the same way as for
// storing.
int ForgetUnusedKey(const std::string& written, std::ostream& out) {
    std::string key = written;
    // Folds ASCII letters only, independent of the locale: 'Q' lies 16 after 'A' and becomes 'a' +
    // 16, 'q'. Other bytes, such as those of UTF-8 text, stay as they are.
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    // Parses the text as written, not the folded key, because only its suggestion for the refusal
    // is needed.
    security::ParsedEntryName parsed = security::ParseEntryName(written);
    if (security::ForgetCredentials(key) != security::StoreResult::Ok) {
        return RefuseName(parsed.expected);
    }
    out << "Forgot an entry no look-up used\n";
    return kExitOk;
}

// The privacy passphrase goes with its user.
int ForgetPrivacy(security::EntryName name, std::ostream& out) {
    // `name` is a copy, so changing its kind leaves the caller's entry alone while host and user
    // still point to the same SNMPv3 user.
    name.kind = security::CredentialKind::SnmpV3Privacy;
    const security::StoreResult result = security::ForgetEntry(name);
    if (result == security::StoreResult::Ok) out << "Forgot " << EntryText(name) << "\n";
    // A missing privacy passphrase is normal, since it is stored only when it differs, so NotFound
    // passes silently as success.
    if (result == security::StoreResult::Ok || result == security::StoreResult::NotFound) return kExitOk;
    return StoreFailure(result);
}

}  // namespace

// Name and user are checked before the prompt, so nobody types a secret for an entry that would be
// refused.
int RunCredentialsSet(const std::string& written, const std::optional<std::string>& userGiven,
                      std::ostream& out) {
    auto name = NamedEntry(written);
    if (!name) return kExitUsage;
    if (!UserArgumentFits(*name, userGiven)) return kExitUsage;
    auto secret = ReadPassword(Prompt(*name).c_str());
    if (!secret) {
        std::cerr << "vezavodi-query: nothing given (the input ended)\n";
        return kExitQueryFailed;
    }
    // This can only be checked after reading, and applies to communities alone; other secrets go
    // to the store as typed.
    if (name->kind == security::CredentialKind::SnmpCommunity &&
        !security::ValidCommunity(secret->Reveal())) {
        std::cerr << "vezavodi-query: a community is 1 to 255 bytes long\n";
        return kExitQueryFailed;
    }
    std::optional<std::string> replaced;
    // The secret is moved away here and must not be read below this line; the report needs only
    // the name and `replaced`.
    const security::StoreResult result = Store(*name, std::move(*secret), replaced);
    if (result != security::StoreResult::Ok) return StoreFailure(result);
    SayStored(*name, replaced, out);
    return kExitOk;
}

// Forgetting something that is not there counts as success, so the command can be repeated without
// an error. An unparsable name is not refused at once but handed to ForgetUnusedKey.
int RunCredentialsForget(const std::string& written, std::ostream& out) {
    const security::ParsedEntryName parsed = security::ParseEntryName(written);
    if (!parsed.name) return ForgetUnusedKey(written, out);
    const security::EntryName& name = *parsed.name;
    const security::StoreResult result = security::ForgetEntry(name);
    if (result == security::StoreResult::NotFound) {
        out << "Nothing stored as " << EntryText(name) << "\n";
        return kExitOk;
    }
    if (result != security::StoreResult::Ok) return StoreFailure(result);
    out << "Forgot " << EntryText(name) << "\n";
    return name.kind == security::CredentialKind::SnmpV3User ? ForgetPrivacy(name, out) : kExitOk;
}

// Collects all rows first and prints them afterwards, because the column widths depend on the
// longest cell. An empty store gets a sentence instead of a bare header.
int RunCredentialsList(std::ostream& out) {
    std::vector<security::ListedEntry> entries;
    const security::StoreResult result = security::ListEntries(entries);
    if (result != security::StoreResult::Ok) return StoreFailure(result);
    if (entries.empty()) {
        out << "Nothing stored (" << security::CredentialStoreLocation() << ")\n";
        return kExitOk;
    }
    std::vector<std::array<std::string, 4>> rows{{"KIND", "HOST", "USER", "NAME"}};
    for (const security::ListedEntry& entry : entries) {
        if (entry.name) {
            rows.push_back({std::string(security::KindLabel(entry.name->kind)), entry.name->host, entry.user,
                            security::EntryKey(*entry.name)});
        } else {
            // These entries have no parsed name, so the raw key stands in the NAME column; that is
            // the text to pass to `credentials forget`.
            rows.push_back({"not looked up", "-", entry.user, entry.key});
        }
    }
    // Three widths for four columns: NAME comes last and needs no padding.
    std::array<std::size_t, 3> widths{};
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : rows) {
        // Pads to the widest cell plus two spaces: if the longest host has 9 characters, "HOST" is
        // followed by 9 - 4 + 2 = 7. The subtraction cannot wrap below zero, as each width is the
        // maximum over these same rows, header included.
        for (std::size_t i = 0; i < widths.size(); ++i)
            out << row[i] << std::string(widths[i] - row[i].size() + 2, ' ');
        out << row[3] << "\n";
    }
    out << "(" << security::CredentialStoreLocation() << "; secrets are never shown)\n";
    return kExitOk;
}

// Reads the pins but does not change them: the store is const here, and the texts only tell what a
// connection would do with this certificate.
int RunCertificateShow(const std::string& server, std::ostream& out) {
    const auto address = ServerAddress(server);
    if (!address) return kExitUsage;
    tls::PeerCertificate peer;
    if (const int code = Fetch(*address, peer); code != kExitOk) return code;
    const tls::PinStore pins(tls::PinStore::DefaultFolder());
    const std::string key = address->HostHeader();
    std::string pinned;
    const FileResult lookup = pins.Lookup(key, pinned);
    out << "Server        " << key << "\n"
        << "Fingerprint   " << peer.fingerprint << " (SHA-256)\n"
        << "System trust  " << SystemTrustText(peer) << "\n";
    // Tested after the first lines are out, so the fingerprint is still shown when the pin file
    // cannot be read. NotFound is no failure, it just means there is no pin.
    if (lookup != FileResult::Ok && lookup != FileResult::NotFound) return PinStoreFailure(pins, lookup);
    const bool hasPin = lookup == FileResult::Ok;
    const std::string trustCommand = "vezavodi-query certificate trust " + key;
    // The order of the branches matters. A matching pin settles it; next, system trust outweighs a
    // differing pin; only then does a differing pin mean refusal. The last two branches are left
    // with no pin at all, where self-signed is accepted and any other failed check is not.
    if (hasPin && pinned == peer.fingerprint) {
        out << "Pinned        this certificate\n";
    } else if (peer.check == tls::SystemCheck::Trusted) {
        out << "Pinned        " << (hasPin ? "another certificate: " + pinned : std::string("nothing yet"))
            << "\n              this one is pinned at the next connection, as the system trusts it\n";
    } else if (hasPin) {
        out << "Pinned        another certificate: " << pinned << "\n"
            << "              refused until you check this one and run: " << trustCommand << "\n";
    } else if (peer.check == tls::SystemCheck::SelfSigned) {
        out << "Pinned        nothing yet: trusted and pinned at the first connection\n";
    } else {
        out << "Pinned        nothing: refused, as the system does not trust it; if you do, run: "
            << trustCommand << "\n";
    }
    out << "Pins          " << pins.FilePath() << "\n";
    return kExitOk;
}

// Makes its own connection and pins what the server presents during it, whatever the system's
// verdict in `peer.check`. The fingerprint is printed so that it can be compared with the one
// expected.
int RunCertificateTrust(const std::string& server, std::ostream& out) {
    const auto address = ServerAddress(server);
    if (!address) return kExitUsage;
    tls::PeerCertificate peer;
    if (const int code = Fetch(*address, peer); code != kExitOk) return code;
    tls::PinStore pins(tls::PinStore::DefaultFolder());
    if (const auto result = pins.Record(address->HostHeader(), peer.fingerprint); result != FileResult::Ok) {
        return PinStoreFailure(pins, result);
    }
    out << "Trusted " << address->HostHeader() << ": " << peer.fingerprint << "\n";
    return kExitOk;
}

// Works on the pin file alone and makes no connection, so a server that is switched off or gone
// can be forgotten too. A missing pin is reported but still ends with kExitOk.
int RunCertificateForget(const std::string& server, std::ostream& out) {
    const auto address = ServerAddress(server);
    if (!address) return kExitUsage;
    tls::PinStore pins(tls::PinStore::DefaultFolder());
    const auto result = pins.Remove(address->HostHeader());
    if (result != FileResult::Ok && result != FileResult::NotFound) {
        return PinStoreFailure(pins, result);
    }
    out << (result == FileResult::Ok ? "Forgot the certificate of " : "No certificate pinned for ")
        << address->HostHeader() << "\n";
    return kExitOk;
}

}  // namespace vezavodi::query
