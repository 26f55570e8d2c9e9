// Winsock2 behind datagram_socket.h.
#include "net/datagram_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

#include "net/socket_basics.h"
#include "src/peer_address.h"

namespace corvane::net {

namespace {

class WinsockDatagramSocket final : public DatagramSocket {
public:
    WinsockDatagramSocket(SOCKET s, const sockaddr_storage& peer) : socket_(s), peer_(peer) {}
    ~WinsockDatagramSocket() override { ::closesocket(socket_); }
    WinsockDatagramSocket(const WinsockDatagramSocket&) = delete;
    WinsockDatagramSocket& operator=(const WinsockDatagramSocket&) = delete;

    Result Send(std::string_view datagram) override {
        if (::send(socket_, datagram.data(), static_cast<int>(datagram.size()), 0) == SOCKET_ERROR)
            return ResultOfSocketError(::WSAGetLastError());
        return Result::Ok;
    }

    Result Receive(std::string_view& datagram, Clock::time_point deadline) override {
        for (;;) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(socket_, &ready);
            const int milliseconds = MillisecondsLeft(deadline);
            timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
            const int count = ::select(0, &ready, nullptr, nullptr, &wait);
            // A wait that ended early waits the rest.
            if (count == 0 && Clock::now() < deadline) continue;
            if (count == 0) return Result::Timeout;
            if (count == SOCKET_ERROR) return Result::ConnectionFailed;
            sockaddr_storage from{};
            int fromLength = sizeof from;
            const int received = ::recvfrom(socket_, buffer_.get(), static_cast<int>(kReceiveBufferSize), 0,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (received == SOCKET_ERROR) {
                const int error = ::WSAGetLastError();
                if (error == WSAEWOULDBLOCK || error == WSAEMSGSIZE) continue;
                return ResultOfSocketError(error);
            }
            if (!SamePeer(from, peer_)) continue;  // not the peer's
            datagram = std::string_view(buffer_.get(), static_cast<std::size_t>(received));
            return Result::Ok;
        }
    }

private:
    SOCKET socket_;
    sockaddr_storage peer_;
    // Not cleared: only the bytes received are read.
    std::unique_ptr<char[]> buffer_{new char[kReceiveBufferSize]};
};

}  // namespace

Result OpenDatagramSocket(const std::string& host, uint16_t port, std::unique_ptr<DatagramSocket>& socket) {
    if (!corvane::net::StartSockets()) return Result::ConnectionFailed;
    sockaddr_storage peer{};
    int peerLength = 0;
    if (!ResolvePeer(host, port, peer, peerLength)) return Result::HostNotFound;
    const SOCKET s = ::socket(peer.ss_family, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return Result::ConnectionFailed;
    // Connected: Winsock reports a peer's port that refuses (ICMP) and
    // delivers only the peer's datagrams; Receive checks the sender as well.
    if (::connect(s, reinterpret_cast<const sockaddr*>(&peer), peerLength) == SOCKET_ERROR) {
        const Result failure = ResultOfSocketError(::WSAGetLastError());
        ::closesocket(s);
        return failure;
    }
    socket = std::make_unique<WinsockDatagramSocket>(s, peer);
    return Result::Ok;
}

}  // namespace corvane::net
