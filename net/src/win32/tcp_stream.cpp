// Winsock2 behind tcp_stream.h.
#include "net/tcp_stream.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <string>

#include "net/socket_basics.h"

namespace corvane::net {

namespace {

enum class Readiness { Read, Write };

// Waits until `s` is ready or the deadline passes; a failed connect shows in
// the exception set.
Result Wait(SOCKET s, Readiness readiness, Clock::time_point deadline, bool* failed = nullptr) {
    fd_set ready;
    fd_set failures;
    FD_ZERO(&ready);
    FD_ZERO(&failures);
    FD_SET(s, &ready);
    FD_SET(s, &failures);
    const int milliseconds = MillisecondsLeft(deadline);
    timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
    const int count = ::select(0, readiness == Readiness::Read ? &ready : nullptr,
                               readiness == Readiness::Write ? &ready : nullptr, &failures, &wait);
    if (count == 0) return Result::Timeout;
    if (count < 0) return ResultOfSocketError(::WSAGetLastError());
    if (failed) *failed = FD_ISSET(s, &failures) != 0;
    return Result::Ok;
}

class WinsockStream final : public Stream {
public:
    explicit WinsockStream(SOCKET s) : socket_(s) {}
    ~WinsockStream() override { ::closesocket(socket_); }
    WinsockStream(const WinsockStream&) = delete;
    WinsockStream& operator=(const WinsockStream&) = delete;

    Result Send(const char* data, std::size_t size, Clock::time_point deadline) override {
        while (size > 0) {
            const int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
            const int sent = ::send(socket_, data, chunk, 0);
            if (sent > 0) {
                data += sent;
                size -= static_cast<std::size_t>(sent);
                continue;
            }
            const int error = ::WSAGetLastError();
            if (sent < 0 && error == WSAEWOULDBLOCK) {
                if (const Result waited = Wait(socket_, Readiness::Write, deadline); waited != Result::Ok)
                    return waited;
                continue;
            }
            return ResultOfSocketError(error);
        }
        return Result::Ok;
    }

    Result Receive(char* buffer, std::size_t capacity, std::size_t& received,
                   Clock::time_point deadline) override {
        received = 0;
        const int chunk = capacity > 0x40000000 ? 0x40000000 : static_cast<int>(capacity);
        for (;;) {
            const int got = ::recv(socket_, buffer, chunk, 0);
            if (got >= 0) {
                received = static_cast<std::size_t>(got);
                return Result::Ok;
            }
            const int error = ::WSAGetLastError();
            if (error == WSAEWOULDBLOCK) {
                if (const Result waited = Wait(socket_, Readiness::Read, deadline); waited != Result::Ok)
                    return waited;
                continue;
            }
            return ResultOfSocketError(error);
        }
    }

    bool Stale() override {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(socket_, &ready);
        timeval now{0, 0};
        return ::select(0, &ready, nullptr, nullptr, &now) != 0;  // closed, reset, error or unasked bytes
    }

private:
    SOCKET socket_;
};

addrinfo Hints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = flags;
    return hints;
}

// A name looked up on a thread of its own, so that the wait for it can end at
// the deadline. The thread holds a reference to this module, so a caller that
// gave up and unloaded the library does not unload it under the thread, and
// whichever side finishes last frees the lookup.
struct NameLookup {
    std::string host;
    std::string service;
    HANDLE done = nullptr;
    std::atomic<int> holders{2};
    int status = EAI_AGAIN;
    addrinfo* found = nullptr;

    void Release() {
        if (holders.fetch_sub(1) != 1) return;
        if (found != nullptr) ::freeaddrinfo(found);
        ::CloseHandle(done);
        delete this;
    }
};

DWORD WINAPI LookUpOnItsThread(void* parameter) {
    auto* lookup = static_cast<NameLookup*>(parameter);
    const addrinfo hints = Hints(AI_NUMERICSERV);
    lookup->status = ::getaddrinfo(lookup->host.c_str(), lookup->service.c_str(), &hints, &lookup->found);
    ::SetEvent(lookup->done);
    lookup->Release();
    return 0;
}

DWORD WINAPI LookUpPinned(void* parameter) {
    LookUpOnItsThread(parameter);
    HMODULE self = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&LookUpPinned), &self);
    ::FreeLibraryAndExitThread(self, 0);
}

int LookUpByName(const std::string& host, const std::string& service, Clock::time_point deadline,
                 addrinfo*& found, bool& timedOut) {
    auto* lookup = new NameLookup{host, service, ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HMODULE pinned = nullptr;
    if (lookup->done == nullptr || !::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                                         reinterpret_cast<LPCWSTR>(&LookUpPinned), &pinned)) {
        if (lookup->done != nullptr) ::CloseHandle(lookup->done);
        delete lookup;
        return EAI_FAIL;
    }
    HANDLE thread = ::CreateThread(nullptr, 0, LookUpPinned, lookup, 0, nullptr);
    if (thread == nullptr) {
        ::FreeLibrary(pinned);
        ::CloseHandle(lookup->done);
        delete lookup;
        return EAI_FAIL;
    }
    ::CloseHandle(thread);
    int status = EAI_AGAIN;
    if (::WaitForSingleObject(lookup->done, static_cast<DWORD>(MillisecondsLeft(deadline))) ==
        WAIT_OBJECT_0) {
        status = lookup->status;
        found = lookup->found;
        lookup->found = nullptr;  // the caller's now
    } else {
        timedOut = true;
    }
    lookup->Release();
    return status;
}

// getaddrinfo's answer for `host`: an address literal at once, a name looked
// up until the deadline at most (`timedOut` set when it passed).
int Resolve(const std::string& host, const std::string& service, Clock::time_point deadline, addrinfo*& found,
            bool& timedOut) {
    found = nullptr;
    const addrinfo literal = Hints(AI_NUMERICSERV | AI_NUMERICHOST);
    if (::getaddrinfo(host.c_str(), service.c_str(), &literal, &found) == 0) return 0;
    found = nullptr;
    return LookUpByName(host, service, deadline, found, timedOut);
}

Result ConnectOne(const addrinfo& address, Clock::time_point deadline, SOCKET& out) {
    const SOCKET s = ::socket(address.ai_family, address.ai_socktype, address.ai_protocol);
    if (s == INVALID_SOCKET) return ResultOfSocketError(::WSAGetLastError());
    u_long nonBlocking = 1;
    if (::ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        ::closesocket(s);
        return Result::ConnectionFailed;
    }
    const BOOL one = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    if (::connect(s, address.ai_addr, static_cast<int>(address.ai_addrlen)) != 0) {
        const int error = ::WSAGetLastError();
        if (error != WSAEWOULDBLOCK && error != WSAEINPROGRESS) {
            ::closesocket(s);
            return ResultOfSocketError(error);
        }
        bool failed = false;
        if (const Result waited = Wait(s, Readiness::Write, deadline, &failed); waited != Result::Ok) {
            ::closesocket(s);
            return waited;
        }
        int socketError = 0;
        int length = sizeof socketError;
        ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&socketError), &length);
        if (failed || socketError != 0) {
            ::closesocket(s);
            return socketError != 0 ? ResultOfSocketError(socketError) : Result::ConnectionFailed;
        }
    }
    out = s;
    return Result::Ok;
}

}  // namespace

Result Connect(const std::string& host, uint16_t port, Clock::time_point deadline,
               std::unique_ptr<Stream>& stream) {
    stream.reset();
    if (!corvane::net::StartSockets()) return Result::ConnectionFailed;
    addrinfo* found = nullptr;
    bool timedOut = false;
    const int resolved = Resolve(host, std::to_string(port), deadline, found, timedOut);
    if (timedOut) return Result::Timeout;
    if (resolved != 0 || found == nullptr) return Result::HostNotFound;
    Result code = Result::ConnectionFailed;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        SOCKET s = INVALID_SOCKET;
        code = ConnectOne(*address, deadline, s);
        if (code == Result::Ok) {
            stream = std::make_unique<WinsockStream>(s);
            break;
        }
        if (code == Result::Timeout) break;
    }
    ::freeaddrinfo(found);
    return code;
}

}  // namespace corvane::net
