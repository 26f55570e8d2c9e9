/*
 * Accepts loopback connections and answers HTTP on one thread per connection. Listen must succeed
 * before Run, which polls the listener, has Admit start a thread in Serve, and joins finished
 * threads through Reap. Serve loops over a channel and a RequestReader, passing POST bodies to the
 * printer service and looking up GET paths in files_. The atomic stopping_ tells the loops to end,
 * while mutex_ guards the thread lists and the active count. Run joins its threads before it
 * returns, so the service needs to live just as long as that call.
 */
#include "printer_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "http_request.h"

namespace fixture_printer {
namespace {

constexpr std::string_view kIppType = "application/ipp";
// The longest Run sits in poll before it looks at stopping_ and its end time again.
constexpr auto kAcceptWait = std::chrono::milliseconds(100);
// Kept short because refusals are written on the accepting thread, which takes no other client
// meanwhile.
constexpr auto kRefusalWait = std::chrono::milliseconds(500);

// Content-Length is written even for an empty body, as 0, so that a client on a kept connection
// knows where the reply ends.
std::string Reply(std::string_view status, std::string_view contentType, std::string_view body,
                  bool keepAlive) {
    std::string reply = "HTTP/1.1 ";
    reply += status;
    reply += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (!contentType.empty()) reply += "Content-Type: " + std::string(contentType) + "\r\n";
    if (!keepAlive) reply += "Connection: close\r\n";
    reply += "\r\n";
    reply += body;
    return reply;
}

// Meant for the two failures that get an answer; Serve leaves its loop on Closed before calling
// this.
std::string_view Refusal(ReadOutcome outcome) {
    return outcome == ReadOutcome::TooLarge ? "413 Content Too Large" : "400 Bad Request";
}

}  // namespace

PrinterServer::PrinterServer(const TlsIdentity* tls, std::map<std::string, std::string> files,
                             ServerOptions options)
    : tls_(tls), files_(std::move(files)), options_(options) {}

// stopping_ has to be set first, or joining would wait for connections that are still being
// served.
PrinterServer::~PrinterServer() {
    stopping_ = true;
    Reap(true);
    if (listener_ >= 0) ::close(listener_);
}

// On failure the socket stays in listener_ and the destructor closes it.
bool PrinterServer::Listen(std::string& error) {
    listener_ = ::socket(options_.ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (options_.ipv6) {
        auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
        address->sin6_family = AF_INET6;
        address->sin6_addr = in6addr_loopback;
        address->sin6_port = htons(options_.port);
        length = sizeof(sockaddr_in6);
    } else {
        auto* address = reinterpret_cast<sockaddr_in*>(&storage);
        address->sin_family = AF_INET;
        address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address->sin_port = htons(options_.port);
        length = sizeof(sockaddr_in);
    }
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
        ::listen(listener_, 128) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
        error = std::string("cannot listen: ") + std::strerror(errno);
        return false;
    }
    // getsockname has overwritten storage with the bound address, so this is the real port even
    // when options_.port was 0 and the system picked one.
    port_ = ntohs(options_.ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return true;
}

void PrinterServer::Run(PrinterService& service, Clock::time_point until) {
    while (!stopping_ && Clock::now() < until) {
        Reap(false);
        pollfd descriptor{listener_, POLLIN, 0};
        // Zero is a timeout and a negative result an error; both go back to the loop condition,
        // which also gives Reap a regular turn.
        if (::poll(&descriptor, 1, static_cast<int>(kAcceptWait.count())) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (!Admit(service, client)) {
            Channel refused(client, stopping_);
            refused.Write(Reply("503 Service Unavailable", "", "", false), Clock::now() + kRefusalWait);
        }
    }
    stopping_ = true;
    Reap(true);
}

// The count and the list change under one lock, so a new thread that ends at once cannot report
// itself before it is in running_.
bool PrinterServer::Admit(PrinterService& service, int client) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (active_ >= options_.mostConnections) return false;
    ++active_;
    running_.emplace_back([this, &service, client] { Serve(service, client); });
    return true;
}

void PrinterServer::Reap(bool all) {
    std::list<std::thread> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = running_.begin(); it != running_.end();) {
            const bool ended = std::find(ended_.begin(), ended_.end(), it->get_id()) != ended_.end();
            if (all || ended) {
                // The id is forgotten before the join, since a later thread may be given the same
                // id once this one is joined.
                if (ended) ended_.remove(it->get_id());
                // The iterator moves on before splice carries its node over to done.
                done.splice(done.end(), running_, it++);
            } else {
                ++it;
            }
        }
    }
    // Joined without the lock, because Serve takes mutex_ as its last step and would otherwise
    // deadlock with this thread.
    for (std::thread& thread : done) thread.join();
    if (all) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Threads taken while still running added their ids after the first pass, so those are
        // dropped here.
        ended_.clear();
    }
}

// The inner block destroys the channel before the slot is given back, so active_ falls only after
// the connection's channel is gone.
void PrinterServer::Serve(PrinterService& service, int socket) {
    {
        Channel channel(socket, stopping_);
        if (channel.Start(tls_ != nullptr ? tls_->Context() : nullptr, Clock::now() + options_.request)) {
            RequestReader reader(channel);
            for (bool keepAlive = true; keepAlive && !stopping_;) {
                HttpRequest request;
                const Clock::time_point idleDeadline = Clock::now() + options_.idle;
                const ReadOutcome outcome =
                    reader.Next(request, idleDeadline, idleDeadline + options_.request);
                const Clock::time_point writeDeadline = Clock::now() + options_.request;
                if (outcome == ReadOutcome::Closed) break;
                if (outcome != ReadOutcome::Request) {
                    channel.Write(Reply(Refusal(outcome), "", "", false), writeDeadline);
                    break;
                }
                keepAlive = request.keepAlive;
                std::string reply;
                if (request.method == "POST") {
                    Answered answered;
                    // IPP errors also travel under HTTP 200, as their status is inside the encoded
                    // body.
                    reply = Reply("200 OK", kIppType, service.Answer(request.body, answered), keepAlive);
                    if (options_.logRequests) {
                        std::fprintf(stderr, "%s %s operation 0x%04x IPP/%d.%d status 0x%04x\n",
                                     channel.Encrypted() ? "ipps" : "ipp", request.path.c_str(),
                                     answered.operation, answered.versionMajor, answered.versionMinor,
                                     answered.status);
                    }
                } else if (request.method == "GET") {
                    const auto file = files_.find(request.path);
                    reply = file != files_.end()
                                ? Reply("200 OK", "text/plain; charset=utf-8", file->second, keepAlive)
                                : Reply("404 Not Found", "", "", keepAlive);
                } else {
                    reply = Reply("405 Method Not Allowed", "", "", keepAlive);
                }
                if (!channel.Write(reply, writeDeadline)) break;
            }
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    --active_;
    ended_.push_back(std::this_thread::get_id());
}

}  // namespace fixture_printer
