/*
 * Walks tables one after another over a single blocking session: each round sends the request a
 * TableWalk builds, waits for the reply and hands it back to that walk, which decides whether
 * another round follows.
 */
#include "netsnmp_peer.h"

#include "netsnmp_walk.h"

namespace vezavodi::bench {

std::unique_ptr<NetSnmpPeer> NetSnmpPeer::Open(uint16_t port) {
    void* session = OpenNetSnmpSession(port);
    if (session == nullptr) return nullptr;
    return std::unique_ptr<NetSnmpPeer>(new NetSnmpPeer(session));
}

NetSnmpPeer::~NetSnmpPeer() {
    snmp_sess_close(session_);
}

int64_t NetSnmpPeer::WalkTables(const std::vector<snmpbridge::snmp::Oid>& tables, int32_t repetitions,
                                std::vector<PeerBinding>* bindings) {
    int64_t objects = 0;
    for (const snmpbridge::snmp::Oid& table : tables) {
        const int64_t found = WalkTable(table, repetitions, bindings);
        // Bindings already appended, by this table or earlier ones, stay in the caller's vector.
        if (found < 0) return -1;
        objects += found;
    }
    return objects;
}

int64_t NetSnmpPeer::WalkTable(const snmpbridge::snmp::Oid& table, int32_t repetitions,
                               std::vector<PeerBinding>* bindings) {
    TableWalk walk;
    if (!walk.Start(table, bindings)) return -1;
    for (;;) {
        netsnmp_pdu* response = nullptr;
        const bool replied =
            snmp_sess_synch_response(session_, walk.NextRequest(repetitions), &response) == STAT_SUCCESS;
        // A time-out or send error goes in as null, which Take turns into Failed. Take copies what
        // it keeps, so the response can be freed before any return.
        const WalkStep step = walk.Take(replied ? response : nullptr);
        if (response != nullptr) snmp_free_pdu(response);
        if (step == WalkStep::Failed) return -1;
        if (step == WalkStep::Done) return walk.objects();
    }
}

}  // namespace vezavodi::bench
