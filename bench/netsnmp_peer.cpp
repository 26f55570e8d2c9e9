#include "netsnmp_peer.h"

// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

#include <cstdlib>
#include <mutex>
#include <string>

namespace vezavodi::bench {
namespace {

// The library set up once: no configuration files, no MIB files, no
// persistent state (the names stay numeric, as the bridge reads them).
void StartNetSnmp() {
    static std::once_flag started;
    std::call_once(started, [] {
        setenv("MIBS", "", 1);
        setenv("MIBDIRS", "/nonexistent", 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        init_snmp("vezavodi_bench");
    });
}

// Whether a binding ends the walk of `table`: outside it, or an exception.
bool EndsWalk(const netsnmp_variable_list& variable, const oid* table, std::size_t tableLength) {
    return variable.type == SNMP_ENDOFMIBVIEW || variable.type == SNMP_NOSUCHOBJECT ||
           variable.type == SNMP_NOSUCHINSTANCE ||
           netsnmp_oid_is_subtree(table, tableLength, variable.name, variable.name_length) != 0;
}

}  // namespace

std::unique_ptr<NetSnmpPeer> NetSnmpPeer::Open(uint16_t port) {
    StartNetSnmp();
    netsnmp_session settings;
    snmp_sess_init(&settings);
    std::string peer = "udp:127.0.0.1:" + std::to_string(port);
    std::string community = "public";
    settings.peername = peer.data();
    settings.version = SNMP_VERSION_2c;
    settings.community = reinterpret_cast<u_char*>(community.data());
    settings.community_len = community.size();
    settings.retries = 3;
    settings.timeout = 1000000;  // µs before a retransmission, as the bridge waits
    void* session = snmp_sess_open(&settings);
    if (session == nullptr) return nullptr;
    return std::unique_ptr<NetSnmpPeer>(new NetSnmpPeer(session));
}

NetSnmpPeer::~NetSnmpPeer() {
    snmp_sess_close(session_);
}

int64_t NetSnmpPeer::WalkTables(const std::vector<snmpbridge::snmp::Oid>& tables, int32_t repetitions) {
    int64_t objects = 0;
    for (const snmpbridge::snmp::Oid& table : tables) {
        const int64_t found = WalkTable(table, repetitions);
        if (found < 0) return -1;
        objects += found;
    }
    return objects;
}

int64_t NetSnmpPeer::WalkTable(const snmpbridge::snmp::Oid& table, int32_t repetitions) {
    oid root[MAX_OID_LEN], next[MAX_OID_LEN];
    if (table.size() > MAX_OID_LEN) return -1;
    const std::size_t rootLength = table.size();
    for (std::size_t i = 0; i < rootLength; ++i) root[i] = next[i] = table[i];
    std::size_t nextLength = rootLength;
    int64_t objects = 0;
    for (;;) {
        netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GETBULK);
        request->non_repeaters = 0;
        request->max_repetitions = repetitions;
        snmp_add_null_var(request, next, nextLength);
        netsnmp_pdu* response = nullptr;
        if (snmp_sess_synch_response(session_, request, &response) != STAT_SUCCESS || response == nullptr ||
            response->errstat != SNMP_ERR_NOERROR) {
            if (response != nullptr) snmp_free_pdu(response);
            return -1;
        }
        bool more = response->variables != nullptr;
        for (const netsnmp_variable_list* variable = response->variables; variable != nullptr && more;
             variable = variable->next_variable) {
            if (EndsWalk(*variable, root, rootLength) || variable->name_length > MAX_OID_LEN) {
                more = false;
                break;
            }
            ++objects;
            nextLength = variable->name_length;
            for (std::size_t i = 0; i < nextLength; ++i) next[i] = variable->name[i];
        }
        snmp_free_pdu(response);
        if (!more) return objects;
    }
}

}  // namespace vezavodi::bench
