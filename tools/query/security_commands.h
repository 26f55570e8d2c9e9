// The commands that look after what the tool's communication libraries use to
// reach a server securely: stored credentials keyed by what they open
// (security/credential_entries.h), and the certificate pinned per server
// (host:port).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace vezavodi::query {

// `credentials set NAME [USER]`: stores the entry NAME names (HOST USER an IPP
// login, snmp://HOST a community, snmpv3://USER@HOST[#priv] an SNMPv3
// passphrase) with a secret read from the terminal (never from an argument);
// a name no look-up uses is refused before anything is read, with the form
// that is. Says when it replaced an entry. Returns the exit code.
int RunCredentialsSet(const std::string& name, const std::optional<std::string>& user, std::ostream& out);
// `credentials forget NAME` (an SNMPv3 user with its privacy passphrase).
int RunCredentialsForget(const std::string& name, std::ostream& out);
// `credentials list`: kind, host, user and name of every entry, no secret.
int RunCredentialsList(std::ostream& out);

// `certificate show SERVER`: connects over TLS and prints the certificate's
// fingerprint, whether the system trusts it, and what is pinned.
int RunCertificateShow(const std::string& server, std::ostream& out);
// `certificate trust SERVER`: pins the certificate the server presents now.
int RunCertificateTrust(const std::string& server, std::ostream& out);
// `certificate forget SERVER`: removes the server's pin.
int RunCertificateForget(const std::string& server, std::ostream& out);

}  // namespace vezavodi::query
