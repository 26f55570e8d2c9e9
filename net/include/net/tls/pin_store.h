// Certificate pins per server ("host:port"): the certificate the system
// trusts, or a printer's own self-signed one the first time it is seen, is
// pinned, and a different one the system does not trust is refused until the
// user trusts it (Pin) or forgets the server (trust_decision.h). The pins are the file
// "pinned-certificates" in the pins' folder (DefaultFolder), one line per server:
// "<host:port> <fingerprint>", a store file (security/store_file.h): one
// writer at a time across processes, and a file that cannot be read whole
// (unreadable, not a regular file of the user's, over 1 MiB, a line that is
// not a pin) refuses every decision and is never rewritten.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/result.h"
#include "net/tls/tls_stream.h"
#include "security/store_file.h"

namespace corvane::net::tls {

enum class Trust {
    SystemTrusted,  // the system trusts the certificate: accepted, and it is the server's pin
    Pinned,         // the pinned fingerprint
    FirstUse,       // self-signed, no pin yet: pinned now
    Changed,        // differs from the pinned one, and the system does not trust it: refused
    Untrusted,      // no pin, and the system refuses it for more than being self-signed: refused
    NotRecorded,    // the pins could not be read, or a pin to be written not written: refused
};

// The result of a trust decision: Result::Ok, Result::CertificateChanged for a
// changed certificate, Result::CertificateUntrusted for one the system refuses,
// Result::SystemError when the pins could not be read or written.
[[nodiscard]] Result TrustResult(Trust trust);

class PinStore {
public:
    // The store in `folder` (created when the first pin is written).
    explicit PinStore(std::string folder);

    // The pins' folder, the IPP bridge's state folder where they have always
    // been kept: $IPPBRIDGE_STATE, else %LOCALAPPDATA%\ippbridge on Windows,
    // $XDG_STATE_HOME/ippbridge or ~/.local/state/ippbridge.
    static std::string DefaultFolder();

    // The fingerprint pinned for `server` ("host:port", the host any case);
    // nothing also when the pins cannot be read (Lookup says why).
    std::optional<std::string> Pinned(std::string_view server) const;
    // Pins `fingerprint` for `server`, replacing any pin; false when not written.
    bool Pin(std::string_view server, std::string_view fingerprint);
    // Removes the pin of `server`; false when there was none or it could not be written.
    bool Forget(std::string_view server);

    // The same with the reason of a failure: NotFound when nothing is pinned
    // for `server` (Lookup, Remove), Failed also for a server or fingerprint
    // that cannot be a pin (empty, over 300 bytes, blanks or control characters).
    [[nodiscard]] corvane::security::FileResult Lookup(std::string_view server,
                                                       std::string& fingerprint) const;
    [[nodiscard]] corvane::security::FileResult Record(std::string_view server, std::string_view fingerprint);
    [[nodiscard]] corvane::security::FileResult Remove(std::string_view server);

    // Judges `peer` as presented by `server` (Decide), pinning it when the
    // decision records it.
    Trust Judge(std::string_view server, const PeerCertificate& peer);
    // The same for the certificate of `fingerprint`, whose system check
    // `check` is made only when the pin does not decide.
    Trust Judge(std::string_view server, std::string_view fingerprint, const SystemCheckOnDemand& check);

    std::string FilePath() const;

private:
    corvane::security::StoreFile File() const;

    std::string folder_;
};

}  // namespace corvane::net::tls
