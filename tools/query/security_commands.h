// The commands that look after what the tool's communication libraries use to
// reach a server securely: stored credentials per host, and the certificate
// pinned per server (host:port).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace vezavodi::query {

// `credentials set HOST USER`: stores USER and a password read from the
// terminal (never from an argument); `credentials set snmp://HOST`: the SNMP
// community of HOST, read the same way. Returns the exit code.
int RunCredentialsSet(const std::string& host, const std::optional<std::string>& user, std::ostream& out);
// `credentials forget HOST` (or snmp://HOST).
int RunCredentialsForget(const std::string& host, std::ostream& out);

// `certificate show SERVER`: connects over TLS and prints the certificate's
// fingerprint, whether the system trusts it, and what is pinned.
int RunCertificateShow(const std::string& server, std::ostream& out);
// `certificate trust SERVER`: pins the certificate the server presents now.
int RunCertificateTrust(const std::string& server, std::ostream& out);
// `certificate forget SERVER`: removes the server's pin.
int RunCertificateForget(const std::string& server, std::ostream& out);

}  // namespace vezavodi::query
