/*
 * Refuses a server address that writes a secret community; the message quotes ShownServer()
 * instead of options.server, so the refusal does not repeat the secret.
 */
#include "common/address_secrets.h"

#include "snmpbridge/agent_address_text.h"

namespace vezavodi::tools {

std::optional<std::string> SecretInAddress(const ConnectionOptions& options) {
    if (!snmpbridge::net::WritesSecretCommunity(options.server)) return std::nullopt;
    return std::string(
               "an SNMP community other than public does not go in the address, which is traced and "
               "shown: store it with `") +
           kStoreCommunityCommand +
           "` (HOST without port) and give the address without it: " + options.ShownServer();
}

}  // namespace vezavodi::tools
