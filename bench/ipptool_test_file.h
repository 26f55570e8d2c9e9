// An ipptool test file making the requests of the bridge's report, for
// timing ipptool beside vezavodi-query (scripts/bench.sh).
#pragma once

#include <string>
#include <vector>

namespace vezavodi::bench {

// Writes to `path` a Get-Printer-Attributes request for `requested` and a
// Get-Subscriptions request for the recipients of every user's
// subscriptions, as the bridge's report makes them; false when it cannot.
bool WriteIpptoolTestFile(const std::string& path, const std::vector<std::string>& requested);

}  // namespace vezavodi::bench
