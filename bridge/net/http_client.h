// A small HTTP/1.1 client on one kept-alive connection to one host and port:
// the transport's plumbing (ipp_transport.cpp), kept apart so that it can be
// tested on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tcp_stream.h"

namespace ippbridge::net::detail {

// A reply body larger than this is a protocol error.
inline constexpr std::size_t kMaxReplyBytes = 16u * 1024u * 1024u;

struct HttpReply {
    int status = 0;
    std::string body;
};

class HttpClient {
public:
    // `hostHeader` is what the Host header says ("host:port", IPv6 bracketed).
    HttpClient(std::string host, uint16_t port, std::string hostHeader, int timeoutMilliseconds);

    // Sends one request (headers and body in one send) and reads the reply.
    // A connection kept from an earlier request is used again; when the server
    // had closed it, the request goes once more on a new connection. The
    // result is a transport code; with kOk, `reply` holds status and body
    // (any status: mapping it is the caller's).
    int32_t Request(std::string_view method, std::string_view path, std::string_view contentType,
                    std::string_view body, HttpReply& reply);

    // How many connections this client has made (for tests and traces).
    int ConnectionsMade() const { return connectionsMade_; }

private:
    int32_t Connect();
    // One try on the current connection; `nothingReceived` tells whether the
    // server closed it before the first byte of a reply.
    int32_t Attempt(const std::string& request, HttpReply& reply, bool& nothingReceived, bool& keepOpen);

    std::string host_;
    uint16_t port_;
    std::string hostHeader_;
    int timeoutMilliseconds_;
    std::unique_ptr<Stream> stream_;
    int connectionsMade_ = 0;
};

}  // namespace ippbridge::net::detail
