// A tiny HTTP server on a loopback address for the transport tests: one
// thread, one connection at a time, replies scripted by the test.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ippbridge::net::testing {

struct SeenRequest {
    std::string head;  // request line and headers, up to the empty line
    std::string body;
    int connection = 0;             // 1 for the first accepted connection
    int index = 0;                  // 0 for the first request on its connection
    bool wholeInFirstRead = false;  // headers and body came in the first recv
};

struct ScriptedReply {
    std::string bytes;                // sent as they are
    bool closeAfter = false;          // close the connection after sending
    bool closeWithoutAnswer = false;  // close at once, sending nothing
    bool neverAnswer = false;         // keep the connection, send nothing
    std::size_t pieceSize = 0;        // send `bytes` in pieces of this size (0: at once) ...
    int pauseMilliseconds = 0;        // ... with this pause before each
    std::string repeatForever{};      // then send this again and again until the client goes
};

class LoopbackServer {
public:
    using Handler = std::function<ScriptedReply(const SeenRequest&)>;

    // Listens on 127.0.0.1 (or ::1) on a free port; null when that address is not there.
    static std::unique_ptr<LoopbackServer> Start(bool ipv6, Handler handler);
    // A loopback port nothing listens on (one that was free a moment ago).
    static uint16_t UnusedPort();

    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t Port() const { return port_; }
    int Connections() const { return connections_; }
    std::vector<SeenRequest> Requests() const;

private:
    LoopbackServer(std::uintptr_t listener, uint16_t port, Handler handler);
    void Run();
    void Serve(std::uintptr_t client, int connection);

    std::uintptr_t listener_;
    uint16_t port_;
    Handler handler_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<SeenRequest> requests_;
    std::thread thread_;
};

// A loopback listener that never accepts, with the smallest backlog: once the
// system's queue is full, further connection attempts get no answer.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    uint16_t Port() const { return port_; }

private:
    std::uintptr_t listener_ = 0;
    uint16_t port_ = 0;
};

}  // namespace ippbridge::net::testing
