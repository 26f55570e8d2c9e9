// The SNMP rows' peer: Net-SNMP's library in this process, one session kept
// open, walking tables with the GetBulk requests the SNMP bridge sends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ber/snmp_message.h"

namespace vezavodi::bench {

class NetSnmpPeer {
public:
    // A v2c session with community "public" for the agent on loopback at
    // `port`; nullptr when Net-SNMP cannot open it.
    static std::unique_ptr<NetSnmpPeer> Open(uint16_t port);
    ~NetSnmpPeer();
    NetSnmpPeer(const NetSnmpPeer&) = delete;
    NetSnmpPeer& operator=(const NetSnmpPeer&) = delete;

    // Walks every table of `tables` in GetBulks of `repetitions` (as far as
    // the table goes, as snmpbulkwalk does); the objects found, or -1 when a
    // request fails.
    int64_t WalkTables(const std::vector<snmpbridge::snmp::Oid>& tables, int32_t repetitions);

private:
    explicit NetSnmpPeer(void* session) : session_(session) {}
    int64_t WalkTable(const snmpbridge::snmp::Oid& table, int32_t repetitions);

    void* session_;  // Net-SNMP's single-session handle
};

}  // namespace vezavodi::bench
