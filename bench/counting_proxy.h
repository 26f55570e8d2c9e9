// A loopback TCP proxy that forwards everything between its clients and one
// upstream server and counts the HTTP requests that pass, by method, and the
// TLS handshakes (connections that open with one). The bridge rows use it to
// count the IPP requests (POSTs) and handshakes of one full report against the
// real printer without exposing anything new in the bridge, and to make a
// printer that stops answering.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace vezavodi::bench {

class CountingProxy {
public:
    // Listens on 127.0.0.1 at a free port and forwards to 127.0.0.1:upstreamPort.
    explicit CountingProxy(uint16_t upstreamPort);
    ~CountingProxy();
    CountingProxy(const CountingProxy&) = delete;
    CountingProxy& operator=(const CountingProxy&) = delete;

    // False when the listening socket could not be set up.
    bool listening() const { return listenSocket_ >= 0; }
    uint16_t port() const { return port_; }

    // Requests seen so far whose method is POST (every IPP request is one);
    // -1 once a request could not be framed, so that no count is trusted.
    int64_t Posts() const;
    // Connections whose client opened with a TLS handshake record (their
    // requests are not framed).
    int64_t TlsHandshakes() const { return tlsHandshakes_; }

    // From now on requests are read and dropped, never forwarded: the
    // connections stay open and no reply comes (a printer gone silent).
    void Silence() { silent_ = true; }
    // Requests dropped since Silence() (by their first bytes: one read each).
    int64_t Dropped() const { return dropped_; }

private:
    void Run();

    int listenSocket_ = -1;
    uint16_t port_ = 0;
    uint16_t upstreamPort_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    std::atomic<int64_t> dropped_{0};
    std::atomic<int64_t> tlsHandshakes_{0};
    mutable std::mutex mutex_;
    int64_t posts_ = 0;
    bool unframed_ = false;
    std::thread thread_;
};

}  // namespace vezavodi::bench
