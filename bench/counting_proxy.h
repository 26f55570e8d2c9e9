// A loopback TCP proxy that forwards everything between its clients and one
// upstream server and counts the HTTP requests that pass, by method. The
// bridge rows use it to count the IPP requests (POSTs) of one full report
// against the real printer without exposing anything new in the bridge.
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

private:
    void Run();

    int listenSocket_ = -1;
    uint16_t port_ = 0;
    uint16_t upstreamPort_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    int64_t posts_ = 0;
    bool unframed_ = false;
    std::thread thread_;
};

}  // namespace vezavodi::bench
