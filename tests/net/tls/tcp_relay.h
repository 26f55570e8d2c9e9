// A TCP relay on 127.0.0.1 for the certificate tests: what connects to its
// port is passed on, byte for byte, to the loopback port it points at now, so
// that one host:port can present one server's certificate and then another's.
// One connection at a time; stopped with the object.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace ippbridge::net::testing {

class TcpRelay {
public:
    explicit TcpRelay(uint16_t target);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    // 0 when no listener could be made.
    uint16_t Port() const { return port_; }
    // Connections from now on go to `target`.
    void PointAt(uint16_t target) { target_ = target; }

private:
    void Run();
    void Pump(std::uintptr_t client, std::uintptr_t upstream);

    std::uintptr_t listener_ = 0;
    uint16_t port_ = 0;
    std::atomic<uint16_t> target_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ippbridge::net::testing
