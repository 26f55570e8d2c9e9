// The byte stream the HTTP client speaks over, and the operating system's TCP
// sockets behind it; one implementation per platform (src/posix/tcp_stream.cpp,
// src/win32/tcp_stream.cpp). Every call returns a Result (net/result.h).
// Another stream (one that encrypts, or a test's scripted one) plugs in
// through HttpClient's Connector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/result.h"
#include "net/timeouts.h"

namespace corvane::net {

// A connected stream (non-blocking underneath; every wait is bounded by a deadline).
class Stream {
public:
    virtual ~Stream() = default;
    // Sends every byte of `data` (one send call when the system takes it all).
    [[nodiscard]] virtual Result Send(const char* data, std::size_t size, Clock::time_point deadline) = 0;
    // Receives at most `capacity` bytes; `received` 0 with Result::Ok: the peer closed the stream.
    [[nodiscard]] virtual Result Receive(char* buffer, std::size_t capacity, std::size_t& received,
                                         Clock::time_point deadline) = 0;
    // True when the peer has closed (or reset) the stream, or sent something
    // unasked, so that it cannot carry another request. Does not wait.
    virtual bool Stale() = 0;
};

// Resolves `host` (IPv4 and IPv6) and connects to the first address that
// answers, resolution and every attempt together ending by `deadline`
// (Result::Timeout then); TCP_NODELAY is set.
[[nodiscard]] Result Connect(const std::string& host, uint16_t port, Clock::time_point deadline,
                             std::unique_ptr<Stream>& stream);

}  // namespace corvane::net
