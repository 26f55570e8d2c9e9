// One accepted connection, plain or TLS: reads and writes that give up at a
// deadline or when the printer stops, so that no client holds a thread
// longer than that.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace fixture_printer {

using Clock = std::chrono::steady_clock;

class Channel {
public:
    // Takes `socket` (closed with the channel).
    Channel(int socket, const std::atomic<bool>& stopping);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // When `tls` is given and the client's first byte opens a TLS handshake,
    // the handshake is made: false when it fails or takes past `deadline`.
    bool Start(SSL_CTX* tls, Clock::time_point deadline);
    bool Encrypted() const { return ssl_ != nullptr; }

    // Bytes read (> 0); 0 when the client closed, failed, or the deadline or
    // the printer's end came first.
    std::size_t Read(char* buffer, std::size_t size, Clock::time_point deadline);
    bool Write(std::string_view bytes, Clock::time_point deadline);

private:
    // Waits until the socket is readable (or writable); false at the deadline or the end.
    bool Wait(bool forWriting, Clock::time_point deadline) const;

    int socket_;
    SSL* ssl_ = nullptr;
    const std::atomic<bool>& stopping_;
};

}  // namespace fixture_printer
