// POSIX sockets behind datagram_socket.h.
#include "net/datagram_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/socket_basics.h"
#include "src/peer_address.h"

namespace corvane::net {

namespace {

// Owns a connected UDP descriptor and closes it when destroyed, so copying is forbidden: two
// owners would close the same number twice.
class PosixDatagramSocket final : public DatagramSocket {
public:
    PosixDatagramSocket(int fd, const sockaddr_storage& peer) : fd_(fd), peer_(peer) {}
    ~PosixDatagramSocket() override { ::close(fd_); }
    PosixDatagramSocket(const PosixDatagramSocket&) = delete;
    PosixDatagramSocket& operator=(const PosixDatagramSocket&) = delete;

    // One call sends one whole datagram, so there is no remainder to loop over; only a signal
    // causes a repeat. An empty datagram returns 0 and counts as sent. The error may stem from an
    // earlier datagram, since a refusal arriving by ICMP is reported by a later call.
    Result Send(std::string_view datagram) override {
        for (;;) {
            if (::send(fd_, datagram.data(), datagram.size(), 0) >= 0) return Result::Ok;
            if (errno != EINTR) return ResultOfSocketError(errno);
        }
    }

    // On Ok the view points into buffer_, so it holds only until the next Receive, which may
    // overwrite the bytes, or the socket's destruction. A skipped datagram or a signal goes round
    // again with the time left recomputed from the same deadline.
    Result Receive(std::string_view& datagram, Clock::time_point deadline) override {
        for (;;) {
            pollfd entry{fd_, POLLIN, 0};
            const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
            // A wait that ended early waits the rest.
            if (ready == 0 && Clock::now() < deadline) continue;
            if (ready == 0) return Result::Timeout;
            if (ready < 0) {
                if (errno == EINTR) continue;
                return Result::ConnectionFailed;
            }
            sockaddr_storage from{};
            socklen_t fromLength = sizeof from;
            const ssize_t received = ::recvfrom(fd_, buffer_.get(), kReceiveBufferSize, 0,
                                                reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (received < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                return ResultOfSocketError(errno);
            }
            if (!SamePeer(from, peer_)) continue;  // not the peer's
            datagram = std::string_view(buffer_.get(), static_cast<std::size_t>(received));
            return Result::Ok;
        }
    }

private:
    int fd_;
    sockaddr_storage peer_;
    // Not cleared: only the bytes received are read.
    std::unique_ptr<char[]> buffer_{new char[kReceiveBufferSize]};
};

}  // namespace

// `socket` is assigned only on success; on failure it keeps what it held. Only the first resolved
// address is tried.
Result OpenDatagramSocket(const std::string& host, uint16_t port, std::unique_ptr<DatagramSocket>& socket) {
    sockaddr_storage peer{};
    int peerLength = 0;
    if (!ResolvePeer(host, port, peer, peerLength)) return Result::HostNotFound;
    const int fd = ::socket(peer.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Result::ConnectionFailed;
    // Connected: the system reports a peer's port that refuses (ICMP) and
    // delivers only the peer's datagrams; Receive checks the sender as well.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), static_cast<socklen_t>(peerLength)) != 0) {
        // Taken before close, which may overwrite errno.
        const Result failure = ResultOfSocketError(errno);
        ::close(fd);
        return failure;
    }
    // From here the object owns the descriptor.
    socket = std::make_unique<PosixDatagramSocket>(fd, peer);
    return Result::Ok;
}

}  // namespace corvane::net
