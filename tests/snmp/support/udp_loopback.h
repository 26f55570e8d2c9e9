// UDP on loopback for the tests: an agent of our own answering from a table
// of objects, and a relay in front of a real agent; both can lose and
// duplicate datagrams. POSIX sockets; each runs on a thread of its own until
// it is destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "snmp_message.h"

namespace snmpbridge::testing {

// A bound loopback UDP socket serving datagrams on its own thread.
class LoopbackUdp {
public:
    LoopbackUdp();
    virtual ~LoopbackUdp();
    LoopbackUdp(const LoopbackUdp&) = delete;
    LoopbackUdp& operator=(const LoopbackUdp&) = delete;

    uint16_t Port() const { return port_; }

protected:
    // Starts the thread; called by the derived class once it is ready.
    void Start();
    // Stops the thread; a derived class calls it first in its destructor.
    void Stop();
    // A datagram from `from` (a sockaddr_in).
    virtual void OnDatagram(const std::string& datagram, const void* from) = 0;
    // Called about every 20 ms while the thread runs.
    virtual void OnIdle() {}
    void SendTo(const std::string& datagram, const void* to);
    // Sends from a second socket of its own (another port than Port()).
    void SendFromElsewhere(const std::string& datagram, const void* to);

    int fd_ = -1;
    int otherFd_ = -1;

private:
    void Run();
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Faults both kinds apply to what they answer or pass on.
struct Faults {
    std::atomic<int> dropRequests{0};  // the next N requests are lost
    std::atomic<int> dropReplies{0};   // the next N replies are lost
    std::atomic<bool> duplicateReplies{false};
};

// An agent answering Get, GetNext and GetBulk (v1 and v2c) from `objects`,
// for one community; requests of other communities go unanswered, as real
// agents do.
class TableAgent final : public LoopbackUdp {
public:
    explicit TableAgent(std::map<snmp::Oid, snmp::Value> objects, std::string community = "public");
    ~TableAgent() override;

    Faults faults;
    std::atomic<bool> staleReplyFirst{false};          // each reply preceded by one with another request id
    std::atomic<bool> repliesFromElsewhere{false};     // replies come from another port
    std::atomic<bool> answersWithTheNameAsked{false};  // GetNext/GetBulk do not move forward
    // Requests for the Printer MIB group 1.3.6.1.2.1.43.N (N: 8 inputs, 11
    // supplies, ...) answered with genErr; 0: none.
    std::atomic<uint32_t> genErrForPrinterMibGroup{0};
    std::atomic<int> requests{0};  // requests received

    // A request received: the client's port and the request id.
    struct Received {
        uint16_t port;
        int32_t requestId;
    };
    std::vector<Received> ReceivedRequests() const;

    // The answer to `request` as this agent gives it.
    snmp::Message Answer(const snmp::Message& request) const;

private:
    void OnDatagram(const std::string& datagram, const void* from) override;

    std::map<snmp::Oid, snmp::Value> objects_;
    std::string community_;
    mutable std::mutex receivedLock_;
    std::vector<Received> received_;
};

// Passes datagrams between clients and the agent at `agentPort` on
// 127.0.0.1, with faults, counting the requests it sees.
class Relay final : public LoopbackUdp {
public:
    explicit Relay(uint16_t agentPort);
    ~Relay() override;

    Faults faults;
    std::atomic<int> requests{0};

private:
    void OnDatagram(const std::string& datagram, const void* from) override;
    void OnIdle() override;
    void PassReplies();

    int upstreamFd_ = -1;
    std::mutex clientLock_;
    std::string client_;  // the last client's sockaddr_in
};

// The objects of a model file ("OID TYPE VALUE" lines, '#' comments; TYPE
// integer, octet_str or object_id, VALUE of octet_str in double quotes or as
// 0x and hex digit pairs).
std::map<snmp::Oid, snmp::Value> LoadModel(const std::string& path);

}  // namespace snmpbridge::testing
