/*
 * Relays connections from a loopback port to a server on the same machine and counts what clients
 * send. One thread, Run, accepts, forwards and counts, with each client paired to its own upstream
 * connection in a Link. Because that thread counts a request before it can relay the reply, a
 * caller that has its answer reads a count that includes it. Once silenced, the proxy keeps
 * connections open but discards what clients send.
 */
#include "counting_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "http_request_framer.h"

namespace vezavodi::bench {
namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int ConnectUpstream(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_in address = Loopback(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// send may take only part: if 10000 of 16384 bytes are accepted, 6384 remain for the next pass.
// MSG_NOSIGNAL turns a closed peer into an error result instead of a SIGPIPE, which would by
// default end the process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The first byte of a TLS handshake record (a ClientHello opens a connection).
constexpr char kTlsHandshakeRecord = 0x16;

// One client connection and its own connection to the upstream server.
struct Link {
    int client = -1;
    int upstream = -1;
    bool clientSpoke = false;
    bool tls = false;
    std::unique_ptr<HttpRequestFramer> framer;
    // The link owns both sockets, and -1 means not open, so erasing a link closes both ends.
    ~Link() {
        if (client >= 0) close(client);
        if (upstream >= 0) close(upstream);
    }
};

}  // namespace

CountingProxy::CountingProxy(uint16_t upstreamPort) : upstreamPort_(upstreamPort) {
    listenSocket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenSocket_ < 0) return;
    // Port 0 lets the system choose a free port; getsockname then reads the choice back into
    // address.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(listenSocket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenSocket_, 8) != 0 ||
        getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listenSocket_);
        listenSocket_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

CountingProxy::~CountingProxy() {
    stop_ = true;
    // The join comes before the close because Run still polls the socket. The links are local to
    // Run, so their connections close as it returns.
    if (thread_.joinable()) thread_.join();
    if (listenSocket_ >= 0) close(listenSocket_);
}

int64_t CountingProxy::Posts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unframed_ ? -1 : posts_;
}

void CountingProxy::Run() {
    std::vector<std::unique_ptr<Link>> links;
    char buffer[16384];
    while (!stop_) {
        std::vector<pollfd> fds{{listenSocket_, POLLIN, 0}};
        for (const auto& link : links) {
            fds.push_back({link->client, POLLIN, 0});
            fds.push_back({link->upstream, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), 20) <= 0) continue;
        const std::size_t polled = links.size();
        if (fds[0].revents & POLLIN) {
            const int client = accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                auto link = std::make_unique<Link>();
                link->client = client;
                link->upstream = ConnectUpstream(upstreamPort_);
                link->framer = std::make_unique<HttpRequestFramer>([this](std::string_view method) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (method == "POST") ++posts_;
                });
                // Without an upstream the client sees its connection closed.
                if (link->upstream >= 0) links.push_back(std::move(link));
            }
        }
        // fds holds the links polled, before this round's accept added one.
        std::vector<bool> closed(links.size(), false);
        for (std::size_t i = 0; i < polled; ++i) {
            Link& link = *links[i];
            for (int side = 0; side < 2 && !closed[i]; ++side) {
                // Entry 0 is the listener, followed by client and upstream of each link: the
                // upstream of link 1 is at 1 + 2 + 1 = 4.
                const pollfd& fd = fds[1 + 2 * i + side];
                if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
                const ssize_t received = recv(fd.fd, buffer, sizeof buffer, 0);
                // Only client data is discarded; a client that closes gives 0 here and still ends
                // its link below. The counter goes up per read, not per request.
                if (silent_ && side == 0 && received > 0) {
                    ++dropped_;
                    continue;
                }
                const int target = side == 0 ? link.upstream : link.client;
                if (received <= 0 || !SendAll(target, buffer, static_cast<std::size_t>(received))) {
                    closed[i] = true;
                    break;
                }
                // Only the first bytes of a connection decide whether it is TLS, so a later chunk
                // that happens to begin with the same byte is not counted.
                if (side == 0 && !link.clientSpoke) {
                    link.clientSpoke = true;
                    link.tls = buffer[0] == kTlsHandshakeRecord;
                    if (link.tls) ++tlsHandshakes_;
                }
                // Encrypted bytes are not fed to the framer. mutex_ must not be held around Feed,
                // as the framer's callback locks it.
                if (side == 0 && !link.tls &&
                    !link.framer->Feed(std::string_view(buffer, static_cast<std::size_t>(received)))) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    unframed_ = true;
                }
            }
        }
        // Erasing from the back keeps the lower indices of links and closed in step.
        for (std::size_t i = closed.size(); i-- > 0;) {
            if (closed[i]) links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace vezavodi::bench
