#include "security_commands.h"

#include <iostream>
#include <optional>

#include "common/result_text.h"
#include "corvane/result_codes.h"
#include "password_prompt.h"
#include "pin_store.h"
#include "printer_address.h"
#include "query_error.h"
#include "security/credential_store.h"
#include "timeouts.h"
#include "tls_connector.h"

namespace vezavodi::query {
namespace {

namespace security = corvane::security;
namespace tls = ippbridge::net::tls;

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

}  // namespace

int RunCredentialsSet(const std::string& host, const std::string& user, std::ostream& out) {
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

int RunCredentialsForget(const std::string& host, std::ostream& out) {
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
    const auto pinned = pins.Pinned(key);
    out << "Server        " << key << "\n"
        << "Fingerprint   " << peer.fingerprint << " (SHA-256)\n"
        << "System trust  " << SystemTrustText(peer) << "\n";
    const std::string trustCommand = "vezavodi-query certificate trust " + key;
    if (pinned && *pinned == peer.fingerprint) {
        out << "Pinned        this certificate\n";
    } else if (peer.check == tls::SystemCheck::Trusted) {
        out << "Pinned        " << (pinned ? "another certificate: " + *pinned : std::string("nothing yet"))
            << "\n              this one is pinned at the next connection, as the system trusts it\n";
    } else if (pinned) {
        out << "Pinned        another certificate: " << *pinned << "\n"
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
    if (!pins.Pin(address->HostHeader(), peer.fingerprint)) {
        std::cerr << "vezavodi-query: the pin could not be written to " << pins.FilePath() << "\n";
        return kExitQueryFailed;
    }
    out << "Trusted " << address->HostHeader() << ": " << peer.fingerprint << "\n";
    return kExitOk;
}

int RunCertificateForget(const std::string& server, std::ostream& out) {
    const auto address = ServerAddress(server);
    if (!address) return kExitUsage;
    tls::PinStore pins(tls::PinStore::DefaultFolder());
    const bool forgotten = pins.Forget(address->HostHeader());
    out << (forgotten ? "Forgot the certificate of " : "No certificate pinned for ") << address->HostHeader()
        << "\n";
    return kExitOk;
}

}  // namespace vezavodi::query
