// Fetches http://HOST:PORT/PATH and prints the reply, to show that a program of
// this build (under Wine, a Windows one) reaches the loopback IPP servers.
//
//   loopback_probe HOST PORT PATH
// Exit 0 when the status is 200, 1 otherwise, 2 on a bad command line.
#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

#if defined(_WIN32)
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
void CloseSocket(Socket s) {
    closesocket(s);
}
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
void CloseSocket(Socket s) {
    close(s);
}
#endif

// A connected socket to the first address of host:port that answers.
Socket Connect(const std::string& host, const std::string& port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &addresses) != 0) return kNoSocket;
    Socket connected = kNoSocket;
    for (const addrinfo* a = addresses; a != nullptr && connected == kNoSocket; a = a->ai_next) {
        const Socket s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == kNoSocket) continue;
        if (connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) {
            connected = s;
        } else {
            CloseSocket(s);
        }
    }
    freeaddrinfo(addresses);
    return connected;
}

bool SendAll(Socket s, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const int n = send(s, data.data() + sent, static_cast<int>(data.size() - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// True once `reply` holds the headers and as many body bytes as its
// Content-Length says: a server may keep the connection open after that.
bool Complete(const std::string& reply) {
    const std::size_t headersEnd = reply.find("\r\n\r\n");
    if (headersEnd == std::string::npos) return false;
    std::string headers = reply.substr(0, headersEnd);
    for (char& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t field = headers.find("\r\ncontent-length:");
    if (field == std::string::npos) return false;  // read until the server closes
    const unsigned long length = std::strtoul(headers.c_str() + field + 17, nullptr, 10);
    return reply.size() - (headersEnd + 4) >= length;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: loopback_probe HOST PORT PATH\n");
        return 2;
    }
    const std::string host = argv[1], port = argv[2], path = argv[3];
#if defined(_WIN32)
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;
#endif
    const Socket s = Connect(host, port);
    if (s == kNoSocket) {
        std::fprintf(stderr, "loopback_probe: no connection to %s:%s\n", host.c_str(), port.c_str());
        return 1;
    }
    const std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: " + host + ":" + port + "\r\nConnection: close\r\n\r\n";
    std::string reply;
    if (SendAll(s, request)) {
        char buffer[4096];
        int n = 0;
        while (!Complete(reply) && (n = recv(s, buffer, sizeof buffer, 0)) > 0) {
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    }
    CloseSocket(s);
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    const bool ok = reply.rfind("HTTP/1.1 200", 0) == 0 || reply.rfind("HTTP/1.0 200", 0) == 0;
    return ok ? 0 : 1;
}
