#include "tcp_relay.h"

#include "test_socket.h"

namespace ippbridge::net::testing {
namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Which of `a` and `b` has bytes (or its end) to read within 100 ms.
void WaitReadable(Socket a, Socket b, bool& aReady, bool& bReady) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(a, &set);
    FD_SET(b, &set);
    timeval wait{0, 100 * 1000};
    const int highest = static_cast<int>(a > b ? a : b);
    const bool any = ::select(highest + 1, &set, nullptr, nullptr, &wait) > 0;
    aReady = any && FD_ISSET(a, &set);
    bReady = any && FD_ISSET(b, &set);
}

// Moves what `from` has to `to`; false at its end or an error.
bool Forward(Socket from, Socket to) {
    char bytes[16 * 1024];
    const int got = static_cast<int>(::recv(from, bytes, sizeof bytes, 0));
    if (got <= 0) return false;
    for (int sent = 0; sent < got;) {
        const int n = static_cast<int>(::send(to, bytes + sent, got - sent, kSendFlags));
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

}  // namespace

TcpRelay::TcpRelay(uint16_t target) : target_(target) {
#ifdef _WIN32
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
#endif
    const Socket s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (s == kNoSocket) return;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(s, 4) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        CloseSocket(s);
        return;
    }
    listener_ = static_cast<std::uintptr_t>(s);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

TcpRelay::~TcpRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (port_ != 0) CloseSocket(SocketOf(listener_));
}

void TcpRelay::Run() {
    while (!stop_) {
        bool ready = false;
        bool unused = false;
        WaitReadable(SocketOf(listener_), SocketOf(listener_), ready, unused);
        if (!ready) continue;
        const Socket client = ::accept(SocketOf(listener_), nullptr, nullptr);
        if (client == kNoSocket) continue;
        const Socket upstream = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        const sockaddr_in target = Loopback(target_);
        if (upstream != kNoSocket &&
            ::connect(upstream, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
            Pump(static_cast<std::uintptr_t>(client), static_cast<std::uintptr_t>(upstream));
        }
        if (upstream != kNoSocket) CloseSocket(upstream);
        CloseSocket(client);
    }
}

void TcpRelay::Pump(std::uintptr_t client, std::uintptr_t upstream) {
    while (!stop_) {
        bool fromClient = false;
        bool fromUpstream = false;
        WaitReadable(SocketOf(client), SocketOf(upstream), fromClient, fromUpstream);
        if (fromClient && !Forward(SocketOf(client), SocketOf(upstream))) return;
        if (fromUpstream && !Forward(SocketOf(upstream), SocketOf(client))) return;
    }
}

}  // namespace ippbridge::net::testing
