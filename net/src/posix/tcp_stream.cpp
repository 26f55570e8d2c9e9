// POSIX sockets behind tcp_stream.h.
#include "net/tcp_stream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include "net/socket_basics.h"

namespace corvane::net {

namespace {

#ifdef MSG_NOSIGNAL
// Sending to a peer that has closed then fails with EPIPE instead of raising SIGPIPE, which by
// default ends the process.
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;
#endif

// Waits until `fd` is ready for `events` or the deadline passes.
Result Wait(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        // Also reached for an error or hang-up on the socket: Ok means only that the caller's next
        // call will not block, and that call reports what happened.
        if (ready > 0) return Result::Ok;
        if (ready == 0) return Result::Timeout;
        if (errno != EINTR) return Result::ConnectionFailed;
    }
}

// Owns a descriptor that ConnectOne has made non-blocking. Send and Receive try the system call
// first and wait only when it would block, so the deadline matters only then.
class PosixStream final : public Stream {
public:
    explicit PosixStream(int fd) : fd_(fd) {}
    ~PosixStream() override { ::close(fd_); }
    PosixStream(const PosixStream&) = delete;
    PosixStream& operator=(const PosixStream&) = delete;

    // The system may take part of the data: of 10000 bytes it might accept 4096, and the loop goes
    // on with the other 5904. After a failure some bytes may already have gone out, and the caller
    // is not told how many.
    Result Send(const char* data, std::size_t size, Clock::time_point deadline) override {
        while (size > 0) {
            const ssize_t sent = ::send(fd_, data, size, kSendFlags);
            if (sent > 0) {
                data += sent;
                size -= static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (const Result waited = Wait(fd_, POLLOUT, deadline); waited != Result::Ok) return waited;
                continue;
            }
            // A send of 0 for a non-empty rest counts as a failure; repeating it could spin
            // without progress.
            return sent < 0 ? ResultOfSocketError(errno) : Result::ConnectionFailed;
        }
        return Result::Ok;
    }

    // Returns as soon as some bytes arrive, without filling the buffer. Ok with `received` at 0
    // for a non-zero capacity means the peer has ended its side of the stream.
    Result Receive(char* buffer, std::size_t capacity, std::size_t& received,
                   Clock::time_point deadline) override {
        received = 0;
        for (;;) {
            const ssize_t got = ::recv(fd_, buffer, capacity, 0);
            if (got >= 0) {
                received = static_cast<std::size_t>(got);
                return Result::Ok;
            }
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (const Result waited = Wait(fd_, POLLIN, deadline); waited != Result::Ok) return waited;
                continue;
            }
            return ResultOfSocketError(errno);
        }
    }

    // Meant for a moment when no reply is due, since unread bytes also make the stream stale. The
    // zero time-out makes poll return at once.
    bool Stale() override {
        pollfd entry{fd_, POLLIN, 0};
        const int ready = ::poll(&entry, 1, 0);
        if (ready == 0) return false;  // nothing pending: still open
        return true;                   // closed, reset, error or unasked bytes
    }

private:
    int fd_;
};

addrinfo Hints(int flags) {
    addrinfo hints{};
    // Both IPv4 and IPv6 are wanted; naming the socket type avoids a duplicate entry per type for
    // each address.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

#ifdef __GLIBC__
// A name looked up by glibc on threads of its own, so that the wait for it
// can end at the deadline. A lookup given up on that cannot be cancelled is
// kept until it finishes, and freed by a later resolution.
struct PendingLookup {
    std::string host;
    std::string service;
    addrinfo hints{};
    // Points into the three fields above, so the object must stay at one address while glibc works
    // on it. That is why it is held by unique_ptr, even inside the vector.
    gaicb request{};
};

// Lookups given up on, made at the first one. Never destroyed: glibc may
// still write into one of them while the process exits or the library is
// unloaded.
struct Abandoned {
    std::mutex mutex;
    std::vector<std::unique_ptr<PendingLookup>> lookups;
};

// Null until a lookup is first given up on, so until then ReclaimAbandoned costs one load and no
// lock.
std::atomic<Abandoned*> abandonedLookups{nullptr};

Abandoned& AbandonedLookups() {
    Abandoned* existing = abandonedLookups.load();
    if (existing != nullptr) return *existing;
    auto made = std::make_unique<Abandoned>();
    // If two threads get here together, the loser's exchange puts the winner's pointer in
    // `existing`, and its own object is freed by `made`.
    if (!abandonedLookups.compare_exchange_strong(existing, made.get())) return *existing;
    return *made.release();
}

void ReclaimAbandoned() {
    Abandoned* abandoned = abandonedLookups.load();
    if (abandoned == nullptr) return;
    const std::lock_guard<std::mutex> lock(abandoned->mutex);
    auto& lookups = abandoned->lookups;
    for (auto lookup = lookups.begin(); lookup != lookups.end();) {
        if (::gai_error(&(*lookup)->request) == EAI_INPROGRESS) {
            ++lookup;
            continue;
        }
        // A lookup that finished late may hold an address list that no caller ever received.
        if ((*lookup)->request.ar_result != nullptr) ::freeaddrinfo((*lookup)->request.ar_result);
        lookup = lookups.erase(lookup);
    }
}

int LookUpByName(const std::string& host, const std::string& service, int flags, Clock::time_point deadline,
                 addrinfo*& found, bool& timedOut) {
    ReclaimAbandoned();
    auto lookup = std::make_unique<PendingLookup>();
    lookup->host = host;
    lookup->service = service;
    lookup->hints = Hints(flags);
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->service.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb* requests[] = {&lookup->request};
    // On failure nothing was queued, so the request can be freed on return.
    if (const int started = ::getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr); started != 0) return started;
    for (;;) {
        // Checked before the time, so an answer that is already there is used even when the
        // deadline has passed.
        const int status = ::gai_error(&lookup->request);
        if (status != EAI_INPROGRESS) {
            // The list now belongs to the caller; destroying the lookup does not free it.
            found = lookup->request.ar_result;
            return status;
        }
        const int left = MillisecondsLeft(deadline);
        if (left == 0) break;
        // 2500 ms left becomes 2 s and 500000000 ns.
        const timespec wait{left / 1000, (left % 1000) * 1000000L};
        ::gai_suspend(requests, 1, &wait);  // back on completion, time-out or signal
    }
    timedOut = true;
    // Once cancelled, the request is no longer used by glibc and is freed on return. Otherwise it
    // may still be written to, or has just finished, so the list takes it over.
    if (::gai_cancel(&lookup->request) != EAI_CANCELED) {
        Abandoned& abandoned = AbandonedLookups();
        const std::lock_guard<std::mutex> lock(abandoned.mutex);
        abandoned.lookups.push_back(std::move(lookup));
    }
    return EAI_AGAIN;
}
#else
int LookUpByName(const std::string& host, const std::string& service, int flags, Clock::time_point,
                 addrinfo*& found, bool&) {
    const addrinfo hints = Hints(flags);
    return ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
}
#endif

// getaddrinfo's answer for `host`: an address literal at once, a name looked
// up until the deadline at most (`timedOut` set when it passed).
int Resolve(const std::string& host, const std::string& service, int flags, Clock::time_point deadline,
            addrinfo*& found, bool& timedOut) {
    found = nullptr;
    const addrinfo literal = Hints(flags | AI_NUMERICHOST);
    const int numeric = ::getaddrinfo(host.c_str(), service.c_str(), &literal, &found);
    // EAI_NONAME here means that `host` is not an address literal. Success and the other errors
    // are final and skip the name lookup.
    if (numeric != EAI_NONAME) return numeric;
    found = nullptr;
    return LookUpByName(host, service, flags, deadline, found, timedOut);
}

// One attempt at one address.
Result ConnectOne(const addrinfo& address, Clock::time_point deadline, int& fdOut) {
#ifdef SOCK_CLOEXEC
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
#else
    const int fd = ::socket(address.ai_family, address.ai_socktype, address.ai_protocol);
#endif
    if (fd < 0) return ResultOfSocketError(errno);
    // Without O_NONBLOCK, connect, send and recv could block past the deadline instead of handing
    // over to Wait.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        ::close(fd);
        return Result::ConnectionFailed;
    }
    // Small writes go out without waiting for earlier ones to be acknowledged. The result is
    // ignored because the connection works without the option.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        // After EINTR the attempt continues in the background just as with EINPROGRESS, so both
        // wait for its end rather than call connect again.
        if (errno != EINPROGRESS && errno != EINTR) {
            const Result code = ResultOfSocketError(errno);
            ::close(fd);
            return code;
        }
        if (const Result waited = Wait(fd, POLLOUT, deadline); waited != Result::Ok) {
            ::close(fd);
            return waited;
        }
        // Writable says only that the attempt has ended; SO_ERROR tells how. A refused port wakes
        // the wait too, and yields ECONNREFUSED here.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        if (error != 0) {
            ::close(fd);
            return ResultOfSocketError(error);
        }
    }
    fdOut = fd;
    return Result::Ok;
}

}  // namespace

// One deadline covers the lookup and all attempts. Addresses are tried in the resolver's order
// until one connects; if none does, `stream` stays empty and the result is that of the last
// attempt.
Result Connect(const std::string& host, uint16_t port, Clock::time_point deadline,
               std::unique_ptr<Stream>& stream) {
    stream.reset();
    const std::string service = std::to_string(port);
    addrinfo* found = nullptr;
    bool timedOut = false;
    int resolved = Resolve(host, service, AI_NUMERICSERV | AI_ADDRCONFIG, deadline, found, timedOut);
#ifdef EAI_ADDRFAMILY
    const bool retry = resolved == EAI_NONAME || resolved == EAI_ADDRFAMILY;
#else
    const bool retry = resolved == EAI_NONAME;
#endif
    if (retry && !timedOut) {
        // AI_ADDRCONFIG hides ::1 when only loopback has IPv6; ask again without it.
        resolved = Resolve(host, service, AI_NUMERICSERV, deadline, found, timedOut);
    }
    // Tested first, because a timed-out lookup also returns a non-zero code and would pass for
    // HostNotFound.
    if (timedOut) return Result::Timeout;
    if (resolved != 0 || found == nullptr) return Result::HostNotFound;

    Result code = Result::ConnectionFailed;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        int fd = -1;
        code = ConnectOne(*address, deadline, fd);
        if (code == Result::Ok) {
            // The stream takes over the descriptor; ConnectOne has closed those of failed attempts
            // itself.
            stream = std::make_unique<PosixStream>(fd);
            break;
        }
        if (code == Result::Timeout) break;  // the time is used up
    }
    ::freeaddrinfo(found);
    return code;
}

}  // namespace corvane::net
