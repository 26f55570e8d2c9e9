/*
 * Moves bytes over one accepted socket, in the clear or through OpenSSL, with the socket
 * non-blocking so that a thread sleeps in Wait and nowhere else. Start runs before any Read or
 * Write and settles the mode: it leaves ssl_ null for plain traffic or sets it after seeing a TLS
 * handshake byte, and the other methods branch on that pointer. A call that cannot go on yet
 * returns to Wait, which ends on readiness, the deadline or the stopping flag.
 */
#include "channel.h"

#include <fcntl.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace fixture_printer {
namespace {

// The longest single wait, so that the printer's end is noticed soon.
constexpr auto kLongestWait = std::chrono::milliseconds(200);
constexpr unsigned char kTlsHandshakeRecord = 0x16;

}  // namespace

// Non-blocking, so that neither a half-sent TLS record nor a full send
// buffer can hold a read or a write past its deadline.
Channel::Channel(int socket, const std::atomic<bool>& stopping) : socket_(socket), stopping_(stopping) {
    ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
}

// SSL_free leaves the descriptor open, since SSL_set_fd does not hand it ownership, so the close
// below is still needed and must come after the TLS shutdown message is sent.
Channel::~Channel() {
    if (ssl_ != nullptr) {
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }
    ::close(socket_);
}

bool Channel::Wait(bool forWriting, Clock::time_point deadline) const {
    for (;;) {
        if (stopping_) return false;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return false;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::min<Clock::duration>(left, kLongestWait));
        pollfd descriptor{socket_, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
        // The cast rounds down, and the extra millisecond keeps a short remainder from spinning:
        // with 0.4 ms left, wait is 0 and poll still sleeps up to 1 ms.
        const int ready = ::poll(&descriptor, 1, static_cast<int>(wait.count()) + 1);
        // An error or hangup also counts as ready; the caller's next read or write then reports
        // it.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool Channel::Start(SSL_CTX* tls, Clock::time_point deadline) {
    if (tls == nullptr) return true;
    unsigned char first = 0;
    if (!Wait(false, deadline)) return false;
    // Peeking leaves the byte in the socket, so SSL_accept or the first plain Read still sees the
    // whole stream.
    const ssize_t peeked = ::recv(socket_, &first, 1, MSG_PEEK);
    if (peeked != 1) return false;
    if (first != kTlsHandshakeRecord) return true;
    ssl_ = SSL_new(tls);
    if (ssl_ == nullptr || SSL_set_fd(ssl_, socket_) != 1) return false;
    for (;;) {
        const int done = SSL_accept(ssl_);
        if (done == 1) return true;
        const int error = SSL_get_error(ssl_, done);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return false;
        if (!Wait(error == SSL_ERROR_WANT_WRITE, deadline)) return false;
    }
}

std::size_t Channel::Read(char* buffer, std::size_t size, Clock::time_point deadline) {
    const int most = static_cast<int>(std::min<std::size_t>(size, 1u << 20));
    for (;;) {
        if (ssl_ != nullptr) {
            // Bytes OpenSSL has already decrypted are invisible to poll; waiting while some are
            // pending could stall until the deadline with data in hand.
            if (SSL_pending(ssl_) == 0 && !Wait(false, deadline)) return 0;
            const int got = SSL_read(ssl_, buffer, most);
            if (got > 0) return static_cast<std::size_t>(got);
            const int error = SSL_get_error(ssl_, got);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return 0;
            continue;
        }
        if (!Wait(false, deadline)) return 0;
        const ssize_t got = ::recv(socket_, buffer, static_cast<std::size_t>(most), MSG_DONTWAIT);
        if (got > 0) return static_cast<std::size_t>(got);
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return 0;
    }
}

bool Channel::Write(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        const int most = static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (ssl_ != nullptr) {
            // OpenSSL wants a write that returned WANT_READ or WANT_WRITE repeated with the same
            // arguments, which holds here because bytes shrinks only after a success.
            const int sent = SSL_write(ssl_, bytes.data(), most);
            if (sent > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(sent));
                continue;
            }
            const int error = SSL_get_error(ssl_, sent);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return false;
            if (!Wait(error == SSL_ERROR_WANT_WRITE, deadline)) return false;
            continue;
        }
        const ssize_t sent =
            ::send(socket_, bytes.data(), static_cast<std::size_t>(most), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!Wait(true, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace fixture_printer
