// One table walk: what a caller asks (a root) and gets (the bindings under
// it and how the walk ended), and how the walk goes on from one response to
// the next request (GetBulk for v2c and v3, its repetitions halved while the
// agent answers tooBig; GetNext for v1). No I/O: AgentRequester sends the
// requests and hands back the responses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ber/snmp_message.h"
#include "corvane/result_codes.h"

namespace snmpbridge::net {

// Rows one walk keeps at most, and bytes of their names and values; a
// longer table is cut there.
inline constexpr std::size_t kMaxWalkRows = 4096;
inline constexpr std::size_t kMaxWalkBytes = 1024 * 1024;
// Repetitions a GetBulk asks for (halved while the agent answers tooBig).
inline constexpr int32_t kBulkRepetitions = 32;

// A walk of every binding under `root`, in the agent's order (at most
// kMaxWalkRows and kMaxWalkBytes); `result` says how it ended.
struct TableWalk {
    // The root is kept by reference: it must outlive the walk (a temporary
    // cannot be given).
    explicit TableWalk(const snmp::Oid& walkRoot) : root(walkRoot) {}
    explicit TableWalk(snmp::Oid&&) = delete;

    const snmp::Oid& root;
    std::vector<snmp::VarBind> rows;
    int32_t result = corvane::kOk;
};

// Moves one TableWalk on, response by response.
class WalkProgress {
public:
    // Starts `walk` afresh (its rows cleared).
    WalkProgress(TableWalk& walk, snmp::Version version);

    // The request for the bindings after the last one kept.
    snmp::Pdu NextRequest() const;
    // Takes the agent's response to NextRequest(): true once the walk has
    // ended (its result set), false while NextRequest() asks on. The walk
    // ends with kOk at an exception, a name outside the root, an empty
    // response, v1's noSuchName or a limit; kProtocolError at a name not
    // after the previous one; kGeneralFailure at any other error status.
    bool Take(snmp::Pdu& response);
    // Ends the walk with `result` (a failure of its requests).
    void End(int32_t result) { walk_->result = result; }

private:
    bool Ended(int32_t result);

    TableWalk* walk_;
    bool v1_;
    std::size_t bytes_ = 0;
    int32_t repetitions_ = kBulkRepetitions;
};

}  // namespace snmpbridge::net
