// How long the bridge waits on a printer: the shared limits of
// net/timeouts.h (connect 3 s, reply 10 s, call 15 s), adjustable through
// the environment of the process that loads the bridge:
// VEZAVODI_IPP_CONNECT_MS, VEZAVODI_IPP_REPLY_MS and VEZAVODI_IPP_CALL_MS.
// They are read at every connect, so a connection keeps the limits it was
// made with.
#pragma once

#include "net/timeouts.h"

namespace ippbridge::net {

using corvane::net::Clock;
using corvane::net::kDefaultTimeouts;
using corvane::net::Timeouts;
using corvane::net::UniformTimeouts;
using corvane::net::Within;

// The limits in force for a connection made now.
inline Timeouts TimeoutsInForce() {
    return corvane::net::TimeoutsFromEnvironment("VEZAVODI_IPP");
}

}  // namespace ippbridge::net
