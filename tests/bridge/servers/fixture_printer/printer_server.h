// The fixture printer's listener: 127.0.0.1 (or ::1), a thread per
// connection up to a bounded count (past it a client gets 503 and is
// closed), HTTP/1.1 keep-alive, ipp and ipps on the same port (a client whose
// first byte opens a TLS handshake gets TLS), IPP requests POSTed to any
// path, and files served by GET at the paths they were given.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "channel.h"
#include "printer_service.h"
#include "tls_identity.h"

namespace fixture_printer {

struct ServerOptions {
    bool ipv6 = false;
    uint16_t port = 0;  // 0: one the system picks
    int mostConnections = 64;
    std::chrono::milliseconds idle{10000};     // between requests on a kept connection
    std::chrono::milliseconds request{30000};  // to read one whole request, TLS handshake included
    bool logRequests = false;                  // one line per request on stderr
};

class PrinterServer {
public:
    // `tls` may be null (plain ipp only). `files` maps request paths to contents.
    PrinterServer(const TlsIdentity* tls, std::map<std::string, std::string> files, ServerOptions options);
    ~PrinterServer();
    PrinterServer(const PrinterServer&) = delete;
    PrinterServer& operator=(const PrinterServer&) = delete;

    // Binds and listens; false with `error` set when it cannot.
    bool Listen(std::string& error);
    uint16_t Port() const { return port_; }
    // Serves `service` until `until` or Stop(), then ends every connection.
    void Run(PrinterService& service, Clock::time_point until);
    void Stop() { stopping_ = true; }

private:
    // Serves `client` on a thread of its own; false when as many are served already.
    bool Admit(PrinterService& service, int client);
    void Serve(PrinterService& service, int socket);
    // Joins the connection threads that have ended (all of them with `all`).
    void Reap(bool all);

    const TlsIdentity* tls_;
    std::map<std::string, std::string> files_;
    ServerOptions options_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;  // over the thread lists and the count
    std::list<std::thread> running_;
    std::list<std::thread::id> ended_;
    int active_ = 0;
};

}  // namespace fixture_printer
