// The plain socket handle of the loopback test servers on Win32 and POSIX:
// its type, the value for none, closing it, and the send flags that keep a
// write to a closed peer from raising SIGPIPE.
#pragma once

#include <cstdint>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ippbridge::net::testing {

#ifdef _WIN32
using Socket = SOCKET;
inline constexpr Socket kNoSocket = INVALID_SOCKET;
inline void CloseSocket(Socket s) {
    ::closesocket(s);
}
#else
using Socket = int;
inline constexpr Socket kNoSocket = -1;
inline void CloseSocket(Socket s) {
    ::close(s);
}
#endif

#ifdef MSG_NOSIGNAL
inline constexpr int kSendFlags = MSG_NOSIGNAL;
#else
inline constexpr int kSendFlags = 0;
#endif

// A handle kept as an integer in a header that leaves the socket headers out.
inline Socket SocketOf(std::uintptr_t s) {
    return static_cast<Socket>(s);
}

}  // namespace ippbridge::net::testing
