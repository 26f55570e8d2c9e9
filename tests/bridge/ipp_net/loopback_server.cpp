/*
 * Runs a scripted HTTP peer on a loopback socket, so that tests can check what a client sends and
 * choose what it gets back. Start opens the listener and hands it to a background thread; Run
 * accepts one connection at a time and Serve cuts its byte stream into requests, records each one,
 * asks the handler for a reply and sends it at the scripted pace. The test's thread and the
 * server's share the request list under a mutex, and the stop flag and connection count as
 * atomics. The blocking waits for input are polls of 20 ms, so the destructor's join is not held
 * up by an idle client.
 */
#include "loopback_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

#include "test_socket.h"

#ifdef _WIN32
using Length = int;
#else
using Length = socklen_t;
#endif

namespace ippbridge::net::testing {

namespace {

void StartSockets() {
#ifdef _WIN32
    // A function-local static is initialised once, even with several threads, so WSAStartup runs
    // once however many listeners are opened.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
#endif
}

// Waits up to the given time for input. A closed peer counts as readable too, and recv then
// reports the end; a timeout and a failed select both give false. 20 ms becomes 0 s and 20000
// microseconds.
bool Readable(Socket s, int milliseconds) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
    return ::select(static_cast<int>(s) + 1, &set, nullptr, nullptr, &wait) > 0;
}

// Binds a loopback listener on port 0; kNoSocket when the family is missing.
Socket Listen(bool ipv6, uint16_t& port, int backlog = 8) {
    StartSockets();
    Socket s = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == kNoSocket) return kNoSocket;
    sockaddr_storage storage{};
    Length length = 0;
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    }
    // Binding to port 0 lets the system choose a free port, so getsockname has to read the address
    // back before the port is known.
    if (::bind(s, reinterpret_cast<sockaddr*>(&storage), length) != 0 || ::listen(s, backlog) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
        CloseSocket(s);
        return kNoSocket;
    }
    port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                      : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return s;
}

// Finds the body length in any letter case. The leading newline ties the match to the start of a
// line, so a header that merely ends in this name is not taken; 16 is the length of the search
// text. Without the header the length is 0.
std::size_t ContentLength(const std::string& head) {
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("\ncontent-length:");
    if (at == std::string::npos) return 0;
    return static_cast<std::size_t>(std::strtoul(lower.c_str() + at + 16, nullptr, 10));
}

// Sends `bytes` as `reply` paces them; false when the client has gone.
bool SendPaced(Socket client, const std::string& bytes, const ScriptedReply& reply) {
    // With 10 bytes and a piece size of 4 the client gets 4, 4 and 2 bytes, with the pause before
    // each piece.
    const std::size_t piece = reply.pieceSize == 0 ? bytes.size() : reply.pieceSize;
    for (std::size_t at = 0; at < bytes.size();) {
        if (reply.pauseMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMilliseconds));
        const std::size_t end = std::min(bytes.size(), at + piece);
        // send may take fewer bytes than offered, so the piece is finished in a loop.
        while (at < end) {
            const int n =
                static_cast<int>(::send(client, bytes.data() + at, static_cast<int>(end - at), kSendFlags));
            if (n <= 0) return false;
            at += static_cast<std::size_t>(n);
        }
    }
    return true;
}

}  // namespace

// The socket is already listening when the thread starts, so a client may connect as soon as this
// returns; the system queues it until Run accepts.
std::unique_ptr<LoopbackServer> LoopbackServer::Start(bool ipv6, Handler handler) {
    uint16_t port = 0;
    const Socket s = Listen(ipv6, port);
    if (s == kNoSocket) return nullptr;
    return std::unique_ptr<LoopbackServer>(
        new LoopbackServer(static_cast<std::uintptr_t>(s), port, std::move(handler)));
}

uint16_t LoopbackServer::UnusedPort() {
    uint16_t port = 0;
    const Socket s = Listen(false, port);
    if (s != kNoSocket) CloseSocket(s);
    return port;
}

// The thread starts in the body, after all members are initialised, because Run uses them at once.
LoopbackServer::LoopbackServer(std::uintptr_t listener, uint16_t port, Handler handler)
    : listener_(listener), port_(port), handler_(std::move(handler)) {
    thread_ = std::thread([this] { Run(); });
}

// The order matters: the flag ends the loops, the join waits for the thread, and the listener is
// closed when nobody polls it any more.
LoopbackServer::~LoopbackServer() {
    stop_ = true;
    thread_.join();
    CloseSocket(SocketOf(listener_));
}

// Returns a copy, so the test can look at it while the thread goes on recording.
std::vector<SeenRequest> LoopbackServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::Run() {
    while (!stop_) {
        if (!Readable(SocketOf(listener_), 20)) continue;
        const Socket client = ::accept(SocketOf(listener_), nullptr, nullptr);
        if (client == kNoSocket) continue;
        Serve(static_cast<std::uintptr_t>(client), ++connections_);
        CloseSocket(client);
    }
}

void LoopbackServer::Serve(std::uintptr_t clientValue, int connection) {
    const Socket client = SocketOf(clientValue);
    // Bytes that arrive beyond one request stay here and begin the next one on this connection.
    std::string buffer;
    char chunk[65536];
    // Reads more into `buffer`; false when the client closed or the server stops.
    auto more = [&]() -> bool {
        while (!stop_) {
            if (!Readable(client, 20)) continue;
            const int got = static_cast<int>(::recv(client, chunk, sizeof chunk, 0));
            if (got <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(got));
            return true;
        }
        return false;
    };
    for (int index = 0;; ++index) {
        int reads = 0;
        std::size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!more()) return;
            ++reads;
        }
        SeenRequest request;
        // Keeps the line end of the last header and drops the empty line; the body starts at
        // headEnd + 4.
        request.head = buffer.substr(0, headEnd + 2);
        const std::size_t length = ContentLength(request.head);
        while (buffer.size() < headEnd + 4 + length) {
            if (!more()) return;
            ++reads;
        }
        request.body = buffer.substr(headEnd + 4, length);
        buffer.erase(0, headEnd + 4 + length);
        request.connection = connection;
        request.index = index;
        // Zero reads means that the request was already in the buffer behind the previous one.
        request.wholeInFirstRead = reads <= 1;
        {
            // Recorded before the reply goes out, so a client that has its answer finds its
            // request in Requests().
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        const ScriptedReply reply = handler_(request);
        if (reply.closeWithoutAnswer) return;
        if (reply.neverAnswer) {
            // Input is read and dropped until the client closes or the server stops.
            while (more()) {
            }
            return;
        }
        if (!SendPaced(client, reply.bytes, reply)) return;
        while (!reply.repeatForever.empty()) {
            if (stop_ || !SendPaced(client, reply.repeatForever, reply)) return;
        }
        if (reply.closeAfter) return;
    }
}

// If listening fails, the port stays 0 and the destructor has nothing to close.
SilentListener::SilentListener() {
    listener_ = static_cast<std::uintptr_t>(Listen(false, port_, 0));
}

SilentListener::~SilentListener() {
    if (SocketOf(listener_) != kNoSocket) CloseSocket(SocketOf(listener_));
}

}  // namespace ippbridge::net::testing
