// What both Net-SNMP peers share: the library started once, a v2c session
// with the agent, and one table's walk in GetBulks (its next request, and
// what a reply's bindings mean for it).
#pragma once

// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

#include <cstdint>
#include <vector>

#include "netsnmp_peer.h"

namespace vezavodi::bench {

// A v2c session with community "public" for the agent on loopback at
// `port` (Net-SNMP's single-session handle); null when it cannot be opened.
void* OpenNetSnmpSession(uint16_t port);

enum class WalkStep { More, Done, Failed };

// One table's walk, as snmpbulkwalk makes it: GetBulks from the table's
// OID, each from the last name the previous reply gave, until a binding
// leaves the table (or is an exception).
class TableWalk {
public:
    // Starts at `table`; each binding read is appended to `bindings` unless
    // it is null. False when the OID is too long for Net-SNMP.
    bool Start(const snmpbridge::snmp::Oid& table, std::vector<PeerBinding>* bindings);
    // The next GetBulk of `repetitions` (the caller sends or frees it).
    netsnmp_pdu* NextRequest(int32_t repetitions) const;
    // Takes a reply (null when none came): whether the walk goes on.
    WalkStep Take(const netsnmp_pdu* response);
    int64_t objects() const { return objects_; }

private:
    oid root_[MAX_OID_LEN] = {};
    std::size_t rootLength_ = 0;
    oid next_[MAX_OID_LEN] = {};
    std::size_t nextLength_ = 0;
    int64_t objects_ = 0;
    std::vector<PeerBinding>* bindings_ = nullptr;
};

}  // namespace vezavodi::bench
