// The SNMP rows' second peer: Net-SNMP's library in this process, one
// session kept open, walking the tables with the same GetBulks as the
// synchronous peer but all at once through its asynchronous interface:
// every walk's first request sent together, each walk's next one sent as
// soon as its reply is in, the replies read in the library's select loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ber/snmp_message.h"
#include "netsnmp_peer.h"

namespace vezavodi::bench {

class NetSnmpAsyncPeer {
public:
    // A v2c session with community "public" for the agent on loopback at
    // `port`; nullptr when Net-SNMP cannot open it.
    static std::unique_ptr<NetSnmpAsyncPeer> Open(uint16_t port);
    ~NetSnmpAsyncPeer();
    NetSnmpAsyncPeer(const NetSnmpAsyncPeer&) = delete;
    NetSnmpAsyncPeer& operator=(const NetSnmpAsyncPeer&) = delete;

    // Walks every table of `tables` at once in GetBulks of `repetitions`,
    // appending what it reads to `bindings` (table by table, in the order of
    // `tables`) unless that is null; the objects found, or -1 when a request
    // fails or times out.
    int64_t WalkTables(const std::vector<snmpbridge::snmp::Oid>& tables, int32_t repetitions,
                       std::vector<PeerBinding>* bindings = nullptr);

    struct Walk;

private:
    explicit NetSnmpAsyncPeer(void* session);
    // Reads replies until no walk waits for one; false when the loop fails.
    bool ReadUntilDone();

    void* session_;                             // Net-SNMP's single-session handle
    std::vector<std::unique_ptr<Walk>> walks_;  // kept across calls: a report allocates no state of its own
    std::size_t unfinished_ = 0;
};

}  // namespace vezavodi::bench
