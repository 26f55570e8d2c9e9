// How long the SNMP bridge waits on an agent: the shared limits of
// net/timeouts.h, adjustable through the environment of the process
// that loads the bridge: VEZAVODI_SNMP_REPLY_MS and VEZAVODI_SNMP_CALL_MS
// (VEZAVODI_SNMP_CONNECT_MS is read too, but UDP makes no connection). They
// are read at every connect, so a connection keeps the limits it was made
// with. A call's requests and resends share the call limit; a request waits
// for its reply at most the reply limit before it is sent again.
#pragma once

#include "net/timeouts.h"

namespace snmpbridge::net {

using corvane::net::Timeouts;

// The limits in force for a connection made now.
inline Timeouts TimeoutsInForce() {
    return corvane::net::TimeoutsFromEnvironment("VEZAVODI_SNMP");
}

}  // namespace snmpbridge::net
