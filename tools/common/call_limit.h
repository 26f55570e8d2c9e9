// The call limit of our network libraries as the tools set it: --timeout
// SECONDS becomes the environment variables the libraries read at every
// connect (net/timeouts.h), for this process only.
#pragma once

#include <optional>
#include <string_view>

namespace vezavodi::tools {

inline constexpr int kMaxTimeoutSeconds = 600;  // the libraries' largest limit

// The seconds `text` gives, 1 to kMaxTimeoutSeconds; none for anything else.
std::optional<int> ParseTimeoutSeconds(std::string_view text);

// Sets the call limit of the IPP and SNMP bridges to `seconds`; the IPP
// bridge's reply limit too, so that one reply may take as long as the call.
// (The SNMP bridge's reply limit is its resend interval and stays.)
void ApplyCallLimit(int seconds);

}  // namespace vezavodi::tools
