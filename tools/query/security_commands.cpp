#include "security_commands.h"

#include <iostream>
#include <optional>

#include "common/address_secrets.h"
#include "common/result_text.h"
#include "community_credentials.h"
#include "corvane/result_codes.h"
#include "password_prompt.h"
#include "pin_store.h"
#include "printer_address.h"
#include "query_error.h"
#include "security/credential_store.h"
#include "security/store_file.h"
#include "timeouts.h"
#include "tls_connector.h"

namespace vezavodi::query {
namespace {

namespace security = corvane::security;
namespace tls = ippbridge::net::tls;
using corvane::security::FileResult;

int StoreFailure(security::StoreResult result) {
    std::cerr << "vezavodi-query: " << security::StoreResultText(result) << " ("
              << security::CredentialStoreLocation() << ")\n";
    return result == security::StoreResult::BadArgument ? kExitUsage : kExitQueryFailed;
}

// The server a certificate belongs to: "host", "host:port" or an ipp(s)://
// URI, port 631 unless given.
std::optional<ippbridge::net::PrinterAddress> ServerAddress(const std::string& text) {
    auto address = ippbridge::net::ParsePrinterAddress(text);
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
    std::unique_ptr<ippbridge::net::detail::Stream> secured;
    const ippbridge::net::Timeouts limits = ippbridge::net::TimeoutsInForce();
    const int32_t code =
        tls::ConnectTls(address, ippbridge::net::Clock::now() + limits.connect, secured, peer);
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
    return "no: " + peer.problem + " (not self-signed)";
}

// The store entry of an SNMP community named by `text` (snmp://HOST); says
// which form is meant when `text` has an SNMP scheme but is not that form.
// The text itself is not repeated: it may carry a community.
std::optional<std::string> CommunityEntry(const std::string& text) {
    auto name = snmpbridge::CommunityCredentialName(text);
    if (!name) {
        std::cerr
            << "vezavodi-query: an SNMP community is stored as snmp://HOST (the host as addresses write "
               "it, without port, path or community; snmp:// and snmpv1:// addresses of HOST use it); "
               "SNMPv3 passphrases as HOST USER\n";
    }
    return name;
}

int SetCommunity(const std::string& text, const std::optional<std::string>& user, std::ostream& out) {
    const auto name = CommunityEntry(text);
    if (!name) return kExitUsage;
    if (user) {
        std::cerr << "vezavodi-query: an SNMP community has no user: vezavodi-query credentials set " << *name
                  << "\n";
        return kExitUsage;
    }
    const std::string prompt = "Community for " + *name + ": ";
    auto community = ReadPassword(prompt.c_str());
    if (!community) {
        std::cerr << "vezavodi-query: no community given (the input ended)\n";
        return kExitQueryFailed;
    }
    if (!snmpbridge::ValidCommunity(community->Reveal())) {
        std::cerr << "vezavodi-query: a community is 1 to 255 bytes long\n";
        return kExitQueryFailed;
    }
    const security::StoreResult result = snmpbridge::SaveCommunity(*name, std::move(*community));
    if (result != security::StoreResult::Ok) return StoreFailure(result);
    out << "Stored the community for " << *name << " (" << security::CredentialStoreLocation() << ")\n";
    return kExitOk;
}

}  // namespace

int RunCredentialsSet(const std::string& host, const std::optional<std::string>& userGiven,
                      std::ostream& out) {
    if (snmpbridge::NamesSnmpScheme(host)) return SetCommunity(host, userGiven, out);
    if (!userGiven) {
        std::cerr << "vezavodi-query: credentials set HOST USER needs the USER (an SNMP community: "
                  << tools::kStoreCommunityCommand << ")\n";
        return kExitUsage;
    }
    const std::string& user = *userGiven;
    if (!security::ValidCredentialNames(host, user)) return StoreFailure(security::StoreResult::BadArgument);
    const std::string prompt = "Password of " + user + " at " + host + ": ";
    auto password = ReadPassword(prompt.c_str());
    if (!password) {
        std::cerr << "vezavodi-query: no password given (the input ended)\n";
        return kExitQueryFailed;
    }
    const security::StoreResult result = security::SaveCredentials(host, {user, std::move(*password)});
    if (result != security::StoreResult::Ok) return StoreFailure(result);
    out << "Stored the credentials of " << user << " for " << host << " ("
        << security::CredentialStoreLocation() << ")\n";
    return kExitOk;
}

int RunCredentialsForget(const std::string& text, std::ostream& out) {
    std::string host = text;
    if (snmpbridge::NamesSnmpScheme(text)) {
        const auto name = CommunityEntry(text);
        if (!name) return kExitUsage;
        host = *name;
    }
    const security::StoreResult result = security::ForgetCredentials(host);
    if (result == security::StoreResult::NotFound) {
        out << "No credentials stored for " << host << "\n";
        return kExitOk;
    }
    if (result != security::StoreResult::Ok) return StoreFailure(result);
    out << "Forgot the credentials for " << host << "\n";
    return kExitOk;
}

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
    if (lookup != FileResult::Ok && lookup != FileResult::NotFound) return PinStoreFailure(pins, lookup);
    const bool hasPin = lookup == FileResult::Ok;
    const std::string trustCommand = "vezavodi-query certificate trust " + key;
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
