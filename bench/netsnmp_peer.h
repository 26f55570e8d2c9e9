// The SNMP rows' peer: Net-SNMP's library in this process, one session kept
// open, walking tables with the GetBulk requests the SNMP bridge sends, one
// table after another with synchronous requests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ber/snmp_message.h"

namespace vezavodi::bench {

// A binding a walk read: name, type and the value's bytes as Net-SNMP holds
// them (to tell that two peers read the same).
struct PeerBinding {
    snmpbridge::snmp::Oid name;
    int type = 0;
    std::string value;

    bool operator==(const PeerBinding& other) const {
        return name == other.name && type == other.type && value == other.value;
    }
};

class NetSnmpPeer {
public:
    // A v2c session with community "public" for the agent on loopback at
    // `port`; nullptr when Net-SNMP cannot open it.
    static std::unique_ptr<NetSnmpPeer> Open(uint16_t port);
    ~NetSnmpPeer();
    NetSnmpPeer(const NetSnmpPeer&) = delete;
    NetSnmpPeer& operator=(const NetSnmpPeer&) = delete;

    // Walks every table of `tables` in GetBulks of `repetitions` (as far as
    // the table goes, as snmpbulkwalk does), appending what it reads to
    // `bindings` unless that is null; the objects found, or -1 when a
    // request fails.
    int64_t WalkTables(const std::vector<snmpbridge::snmp::Oid>& tables, int32_t repetitions,
                       std::vector<PeerBinding>* bindings = nullptr);

private:
    explicit NetSnmpPeer(void* session) : session_(session) {}
    int64_t WalkTable(const snmpbridge::snmp::Oid& table, int32_t repetitions,
                      std::vector<PeerBinding>* bindings);

    void* session_;  // Net-SNMP's single-session handle
};

}  // namespace vezavodi::bench
