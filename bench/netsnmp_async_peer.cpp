#include "netsnmp_async_peer.h"

#include <sys/select.h>

#include <cerrno>

#include "netsnmp_walk.h"

namespace vezavodi::bench {

// One table's walk in flight: its replies come to OnReply.
struct NetSnmpAsyncPeer::Walk {
    TableWalk table;
    void* session = nullptr;
    int32_t repetitions = 0;
    std::size_t* unfinished = nullptr;  // the peer's count of walks still waiting
    WalkStep step = WalkStep::More;
    std::vector<PeerBinding> bindings;  // what it read, when asked for
};

namespace {

using Walk = NetSnmpAsyncPeer::Walk;

int OnReply(int operation, netsnmp_session* session, int requestId, netsnmp_pdu* response, void* context);

// Sends the walk's next GetBulk, its reply to OnReply; false when it cannot.
bool SendNext(Walk& walk) {
    netsnmp_pdu* request = walk.table.NextRequest(walk.repetitions);
    if (snmp_sess_async_send(walk.session, request, OnReply, &walk) != 0) return true;
    snmp_free_pdu(request);
    return false;
}

void Finish(Walk& walk, WalkStep step) {
    walk.step = step;
    --*walk.unfinished;
}

// A reply to a walk's request, or its time-out once the retries are spent
// (Net-SNMP frees the PDU): the walk's next request is sent from here.
int OnReply(int operation, netsnmp_session*, int, netsnmp_pdu* response, void* context) {
    Walk& walk = *static_cast<Walk*>(context);
    const WalkStep step =
        operation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE ? walk.table.Take(response) : WalkStep::Failed;
    if (step != WalkStep::More)
        Finish(walk, step);
    else if (!SendNext(walk))
        Finish(walk, WalkStep::Failed);
    return 1;
}

}  // namespace

std::unique_ptr<NetSnmpAsyncPeer> NetSnmpAsyncPeer::Open(uint16_t port) {
    void* session = OpenNetSnmpSession(port);
    if (session == nullptr) return nullptr;
    return std::unique_ptr<NetSnmpAsyncPeer>(new NetSnmpAsyncPeer(session));
}

NetSnmpAsyncPeer::NetSnmpAsyncPeer(void* session) : session_(session) {}

NetSnmpAsyncPeer::~NetSnmpAsyncPeer() {
    snmp_sess_close(session_);
}

int64_t NetSnmpAsyncPeer::WalkTables(const std::vector<snmpbridge::snmp::Oid>& tables, int32_t repetitions,
                                     std::vector<PeerBinding>* bindings) {
    while (walks_.size() < tables.size()) walks_.push_back(std::make_unique<Walk>());
    unfinished_ = 0;
    bool started = true;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Walk& walk = *walks_[i];
        walk.bindings.clear();
        walk.session = session_;
        walk.repetitions = repetitions;
        walk.unfinished = &unfinished_;
        walk.step = WalkStep::Failed;
        if (!walk.table.Start(tables[i], bindings != nullptr ? &walk.bindings : nullptr)) {
            started = false;
            continue;
        }
        ++unfinished_;
        walk.step = WalkStep::More;
        if (!SendNext(walk)) {
            Finish(walk, WalkStep::Failed);
            started = false;
        }
    }
    if (!ReadUntilDone() || !started) return -1;
    int64_t objects = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const Walk& walk = *walks_[i];
        if (walk.step != WalkStep::Done) return -1;
        objects += walk.table.objects();
        if (bindings != nullptr)
            bindings->insert(bindings->end(), walk.bindings.begin(), walk.bindings.end());
    }
    return objects;
}

bool NetSnmpAsyncPeer::ReadUntilDone() {
    while (unfinished_ > 0) {
        int descriptors = 0;
        int block = 1;
        fd_set readable;
        FD_ZERO(&readable);
        timeval timeout{};
        snmp_sess_select_info(session_, &descriptors, &readable, &timeout, &block);
        const int ready = select(descriptors, &readable, nullptr, nullptr, block != 0 ? nullptr : &timeout);
        if (ready > 0) {
            snmp_sess_read(session_, &readable);
        } else if (ready == 0) {
            snmp_sess_timeout(session_);  // retransmits, or ends a request that ran out of retries
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace vezavodi::bench
