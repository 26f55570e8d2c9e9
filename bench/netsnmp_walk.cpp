/*
 * Opens sessions on loopback and holds the position of one table's walk between requests. Start
 * sets the position to the table's own OID, NextRequest asks for what follows it, and Take moves
 * it to the last name read. A caller alternates NextRequest and Take for as long as Take returns
 * More.
 */
#include "netsnmp_walk.h"

#include <algorithm>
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
        // The environment and the options below must be set before init_snmp, which reads them
        // while starting up.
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
           variable.type == SNMP_NOSUCHINSTANCE || variable.name_length > MAX_OID_LEN ||
           netsnmp_oid_is_subtree(table, tableLength, variable.name, variable.name_length) != 0;
}

PeerBinding Binding(const netsnmp_variable_list& variable) {
    PeerBinding binding;
    binding.name.assign(variable.name, variable.name + variable.name_length);
    binding.type = variable.type;
    // The value's bytes are copied through the union's pointer whatever the type, since the reply
    // is freed after Take; a null pointer leaves the value empty.
    const auto* value = static_cast<const char*>(static_cast<const void*>(variable.val.string));
    if (value != nullptr) binding.value.assign(value, variable.val_len);
    return binding;
}

}  // namespace

void* OpenNetSnmpSession(uint16_t port) {
    StartNetSnmp();
    netsnmp_session settings;
    snmp_sess_init(&settings);
    std::string peer = "udp:127.0.0.1:" + std::to_string(port);
    std::string community = "public";
    // Points into a local string, as the community does; snmp_sess_open makes its own copies, so
    // both may go when this returns.
    settings.peername = peer.data();
    settings.version = SNMP_VERSION_2c;
    settings.community = reinterpret_cast<u_char*>(community.data());
    settings.community_len = community.size();
    settings.retries = 3;
    settings.timeout = 1000000;  // µs before a retransmission, as the bridge waits
    return snmp_sess_open(&settings);
}

bool TableWalk::Start(const snmpbridge::snmp::Oid& table, std::vector<PeerBinding>* bindings) {
    // Guards both copies below; a table of exactly MAX_OID_LEN parts still fits.
    if (table.size() > MAX_OID_LEN) return false;
    std::copy(table.begin(), table.end(), root_);
    std::copy(table.begin(), table.end(), next_);
    rootLength_ = nextLength_ = table.size();
    objects_ = 0;
    bindings_ = bindings;
    return true;
}

netsnmp_pdu* TableWalk::NextRequest(int32_t repetitions) const {
    netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GETBULK);
    request->non_repeaters = 0;
    request->max_repetitions = repetitions;
    snmp_add_null_var(request, next_, nextLength_);
    return request;
}

WalkStep TableWalk::Take(const netsnmp_pdu* response) {
    if (response == nullptr || response->errstat != SNMP_ERR_NOERROR) return WalkStep::Failed;
    if (response->variables == nullptr) return WalkStep::Done;
    for (const netsnmp_variable_list* variable = response->variables; variable != nullptr;
         variable = variable->next_variable) {
        // A reply can run past the table's end: if 3 of 10 bindings are inside, those 3 are
        // counted and the fourth returns Done.
        if (EndsWalk(*variable, root_, rootLength_)) return WalkStep::Done;
        ++objects_;
        if (bindings_ != nullptr) bindings_->push_back(Binding(*variable));
        // The last name kept here is where the next GetBulk continues.
        nextLength_ = variable->name_length;
        std::copy(variable->name, variable->name + nextLength_, next_);
    }
    return WalkStep::More;
}

}  // namespace vezavodi::bench
