/*
 * Runs small UDP peers on loopback, each with a thread that polls a socket, hands what arrives to
 * OnDatagram and then calls OnIdle. One peer decodes a request, answers it from an ordered table
 * of objects and encodes the reply; the other passes the raw bytes to a real agent and carries
 * replies back to the client heard last. Tests steer the faults through atomics while the thread
 * runs. The thread calls virtual methods, so derived constructors start it last and derived
 * destructors stop it before anything else. The model loader builds an object table from a text
 * file.
 */
#include "udp_loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "snmp_codec.h"

namespace snmpbridge::testing {
namespace {

// The port in the zeroed address is 0, so the system picks a free one and getsockname reads it
// back. Tests running side by side therefore do not compete for a fixed port.
int BoundLoopbackSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Uses up one pending fault, if there is one. A counter of 2 gives true, true and then false, and
// never falls below zero.
bool Take(std::atomic<int>& counter) {
    int left = counter.load();
    while (left > 0) {
        // A failed exchange reloads left with the current value, so the loop tests it again before
        // the next try.
        if (counter.compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
}

}  // namespace

LoopbackUdp::LoopbackUdp() {
    fd_ = BoundLoopbackSocket(port_);
    // This port is not kept, since the second socket is only sent from.
    uint16_t otherPort = 0;
    otherFd_ = BoundLoopbackSocket(otherPort);
}

LoopbackUdp::~LoopbackUdp() {
    // The thread must have ended before its sockets are closed. For a derived class that has
    // already stopped it, this call does nothing more.
    Stop();
    ::close(fd_);
    ::close(otherFd_);
}

// Not called from the base constructor, because the thread could then reach OnDatagram before the
// derived object exists.
void LoopbackUdp::Start() {
    thread_ = std::thread([this] { Run(); });
}

void LoopbackUdp::Stop() {
    stop_ = true;
    // The thread sees the flag once its current poll and handler are done. After the join it is no
    // longer joinable, so a second call is harmless.
    if (thread_.joinable()) thread_.join();
}

void LoopbackUdp::Run() {
    std::array<char, 65536> buffer{};
    while (!stop_) {
        pollfd entry{fd_, POLLIN, 0};
        // The 20 ms limit bounds how long Stop waits on a quiet socket, and also how long a reply
        // can lie at the relay before OnIdle fetches it.
        if (::poll(&entry, 1, 20) > 0) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t received =
                ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (received >= 0)
                OnDatagram(std::string(buffer.data(), static_cast<std::size_t>(received)), &from);
        }
        // Runs after a datagram as well as after a timeout, so steady traffic does not hold it
        // back.
        OnIdle();
    }
}

void LoopbackUdp::SendTo(const std::string& datagram, const void* to) {
    ::sendto(fd_, datagram.data(), datagram.size(), 0, static_cast<const sockaddr*>(to), sizeof(sockaddr_in));
}

void LoopbackUdp::SendFromElsewhere(const std::string& datagram, const void* to) {
    ::sendto(otherFd_, datagram.data(), datagram.size(), 0, static_cast<const sockaddr*>(to),
             sizeof(sockaddr_in));
}

// --- the table agent -----------------------------------------------------------

TableAgent::TableAgent(std::map<snmp::Oid, snmp::Value> objects, std::string community)
    : objects_(std::move(objects)), community_(std::move(community)) {
    Start();
}

TableAgent::~TableAgent() {
    // Waiting for the base destructor would be too late: objects_ and the other members that the
    // thread uses would be gone by then.
    Stop();
}

// Starts from a copy of the request, so version, community and request id come back unchanged, as
// a client needs to match the reply.
snmp::Message TableAgent::Answer(const snmp::Message& request) const {
    snmp::Message reply = request;
    reply.pdu.type = snmp::PduType::Response;
    reply.pdu.errorStatus = 0;
    reply.pdu.errorIndex = 0;
    reply.pdu.varBinds.clear();
    const bool v1 = request.version == snmp::Version::V1;
    // With the group set to 11 this is 1.3.6.1.2.1.43.11. Only the first name asked is compared
    // with it, hence the error index of 1.
    const snmp::Oid failing = {1, 3, 6, 1, 2, 1, 43, genErrForPrinterMibGroup.load()};
    if (genErrForPrinterMibGroup != 0 && !request.pdu.varBinds.empty() &&
        snmp::OidStartsWith(request.pdu.varBinds.front().name, failing)) {
        reply.pdu.errorStatus = snmp::error::kGenErr;
        reply.pdu.errorIndex = 1;
        reply.pdu.varBinds = request.pdu.varBinds;
        return reply;
    }
    // Finds the first object strictly after the given name, so asking with the name of an object
    // moves on to the one behind it.
    auto next = [&](const snmp::Oid& after) { return objects_.upper_bound(after); };
    // Handles a name with nothing to return. SNMPv1 has no exception values, so the whole reply
    // becomes an error with the request's own bindings and a 1-based index (position 1 gives 2),
    // and false tells the caller to stop. In v2c only this binding is marked, and the rest go on.
    auto ending = [&](std::size_t position, const snmp::VarBind& asked) {
        if (v1) {
            reply.pdu.errorStatus = snmp::error::kNoSuchName;
            reply.pdu.errorIndex = static_cast<int32_t>(position + 1);
            reply.pdu.varBinds = request.pdu.varBinds;
            return false;
        }
        reply.pdu.varBinds.push_back({asked.name, snmp::Value::Exception(snmp::ValueType::EndOfMibView)});
        return true;
    };
    const auto& asked = request.pdu.varBinds;
    switch (request.pdu.type) {
        case snmp::PduType::Get:
            for (std::size_t i = 0; i < asked.size(); ++i) {
                const auto found = objects_.find(asked[i].name);
                if (found != objects_.end()) {
                    reply.pdu.varBinds.push_back({found->first, found->second});
                } else if (v1) {
                    // The comma runs ending first for its changes to reply; its result is not
                    // needed, as v1 stops here in any case.
                    return ending(i, asked[i]), reply;
                } else {
                    reply.pdu.varBinds.push_back(
                        {asked[i].name, snmp::Value::Exception(snmp::ValueType::NoSuchObject)});
                }
            }
            break;
        case snmp::PduType::GetNext:
            for (std::size_t i = 0; i < asked.size(); ++i) {
                const auto found = next(asked[i].name);
                if (found == objects_.end()) {
                    if (!ending(i, asked[i])) return reply;
                } else {
                    reply.pdu.varBinds.push_back({found->first, found->second});
                }
            }
            break;
        case snmp::PduType::GetBulk: {
            std::vector<snmp::Oid> cursors;
            for (const auto& binding : asked) cursors.push_back(binding.name);
            // A GetBulk carries its repetition count in the place of the error index, and a
            // negative count is taken as 0. Two names and 3 repetitions give 6 bindings, ordered
            // round by round.
            for (int32_t round = 0; round < std::max(request.pdu.errorIndex, 0); ++round) {
                for (auto& cursor : cursors) {
                    const auto found = next(cursor);
                    if (found == objects_.end()) {
                        reply.pdu.varBinds.push_back(
                            {cursor, snmp::Value::Exception(snmp::ValueType::EndOfMibView)});
                        // The cursor stays where it is, so a finished column adds an end marker in
                        // each later round and the columns stay aligned.
                        continue;
                    }
                    reply.pdu.varBinds.push_back({found->first, found->second});
                    cursor = found->first;
                }
            }
            break;
        }
        default:
            reply.pdu.errorStatus = snmp::error::kGenErr;
            break;
    }
    return reply;
}

std::vector<TableAgent::Received> TableAgent::ReceivedRequests() const {
    // The agent's thread may be appending meanwhile, so the caller gets a copy made under the
    // lock.
    const std::lock_guard<std::mutex> lock(receivedLock_);
    return received_;
}

void TableAgent::OnDatagram(const std::string& datagram, const void* from) {
    snmp::Message request;
    if (!snmp::Decode(datagram, request).ok || request.community != community_) return;
    ++requests;
    {
        // Noted before any fault applies, so lost requests and their repeats are in the list too.
        const std::lock_guard<std::mutex> lock(receivedLock_);
        received_.push_back({ntohs(static_cast<const sockaddr_in*>(from)->sin_port), request.pdu.requestId});
    }
    // A request lost here does not use up a lost reply. With both counters at 1, the first two
    // requests go unanswered and the third gets its reply.
    if (Take(faults.dropRequests)) return;
    if (Take(faults.dropReplies)) return;
    snmp::Message answer = Answer(request);
    // A client that walks on from the returned names would ask for the same place again and again.
    if (answersWithTheNameAsked && request.pdu.type != snmp::PduType::Get) {
        answer.pdu.varBinds = request.pdu.varBinds;
        for (auto& binding : answer.pdu.varBinds) binding.value = snmp::Value::Int(1);
    }
    const std::string reply = snmp::Encode(answer);
    if (repliesFromElsewhere) {
        SendFromElsewhere(reply, from);
        return;
    }
    if (staleReplyFirst) {
        snmp::Message stale = Answer(request);
        // Flipping fixed bits makes the id differ from the one asked, whatever that was.
        stale.pdu.requestId ^= 0x5A5A;
        SendTo(snmp::Encode(stale), from);
    }
    SendTo(reply, from);
    if (faults.duplicateReplies) SendTo(reply, from);
}

// --- the relay -------------------------------------------------------------------

Relay::Relay(uint16_t agentPort) {
    upstreamFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in agent{};
    agent.sin_family = AF_INET;
    agent.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    agent.sin_port = htons(agentPort);
    // Connecting the socket fixes the peer, so send needs no address and recv yields only
    // datagrams from the agent.
    if (upstreamFd_ < 0 || ::connect(upstreamFd_, reinterpret_cast<sockaddr*>(&agent), sizeof agent) != 0)
        throw std::runtime_error("relay upstream");
    Start();
}

Relay::~Relay() {
    Stop();
    ::close(upstreamFd_);
}

void Relay::OnDatagram(const std::string& datagram, const void* from) {
    {
        // Replies go to the last sender, so the relay serves one client at a time.
        std::lock_guard<std::mutex> lock(clientLock_);
        client_.assign(static_cast<const char*>(from), sizeof(sockaddr_in));
    }
    ++requests;
    if (Take(faults.dropRequests)) return;
    ::send(upstreamFd_, datagram.data(), datagram.size(), 0);
    // The answer to this request may not be here yet; a later OnIdle then passes it on.
    PassReplies();
}

void Relay::OnIdle() {
    PassReplies();
}

void Relay::PassReplies() {
    std::array<char, 65536> buffer{};
    for (;;) {
        pollfd entry{upstreamFd_, POLLIN, 0};
        // A zero timeout empties what is waiting and returns at once, so the thread gets back to
        // its clients.
        if (::poll(&entry, 1, 0) <= 0) return;
        const ssize_t received = ::recv(upstreamFd_, buffer.data(), buffer.size(), 0);
        if (received < 0) return;
        // The reply has already been read from the socket, so skipping it loses it for good.
        if (Take(faults.dropReplies)) continue;
        std::string client;
        {
            std::lock_guard<std::mutex> lock(clientLock_);
            client = client_;
        }
        if (client.empty()) continue;
        const std::string reply(buffer.data(), static_cast<std::size_t>(received));
        SendTo(reply, client.data());
        if (faults.duplicateReplies) SendTo(reply, client.data());
    }
}

// --- model files -----------------------------------------------------------------

namespace {
snmp::Oid ParseOid(const std::string& text) {
    snmp::Oid oid;
    std::istringstream arcs(text);
    std::string arc;
    while (std::getline(arcs, arc, '.')) {
        // A leading dot yields an empty first piece, so ".1.3.6" and "1.3.6" both give {1, 3, 6}.
        if (!arc.empty()) oid.push_back(static_cast<uint32_t>(std::stoul(arc)));
    }
    return oid;
}

// An octet_str value as snmpd reads it: "text" in double quotes, or 0x and
// hex digit pairs for any bytes.
std::string OctetsOf(const std::string& value) {
    // Without the 0x prefix, the first and last characters are taken to be the quotes and cut off.
    if (value.rfind("0x", 0) != 0) return value.substr(1, value.size() - 2);
    std::string bytes;
    // Takes two digits a step: "0x4869" becomes the two bytes 0x48 and 0x69.
    for (std::size_t at = 2; at + 1 < value.size(); at += 2)
        bytes += static_cast<char>(std::stoi(value.substr(at, 2), nullptr, 16));
    return bytes;
}

}  // namespace

std::map<snmp::Oid, snmp::Value> LoadModel(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("no model file " + path);
    std::map<snmp::Oid, snmp::Value> objects;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        std::string name, type;
        fields >> name >> type;
        std::string value;
        // Takes the rest of the line after the blanks, so quoted text keeps its inner spaces.
        std::getline(fields >> std::ws, value);
        if (type == "integer") {
            objects[ParseOid(name)] = snmp::Value::Int(std::stoi(value));
        } else if (type == "octet_str") {
            objects[ParseOid(name)] = snmp::Value::Text(OctetsOf(value));
        } else if (type == "object_id") {
            objects[ParseOid(name)] = snmp::Value::ObjectIdentifier(ParseOid(value));
        } else {
            // Stops at a mistyped line rather than serving a table that lacks an object.
            throw std::runtime_error("unknown type in " + line);
        }
    }
    return objects;
}

}  // namespace snmpbridge::testing
