// A small HTTP/1.1 client on one kept-alive connection to one host and port:
// the transport's plumbing (ipp_transport.cpp), kept apart so that it can be
// tested and fuzzed on its own.
//
// What a server can make it hold is bounded: a reply's body at most
// kMaxReplyBytes, its bytes on the wire (heads, chunk framing, trailers) at
// most kMaxWireBytes, bytes already parsed are dropped as it goes, and the
// deadline is checked at every read, also while data keeps coming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tcp_stream.h"

namespace ippbridge::net::detail {

// A reply body larger than this is a protocol error.
inline constexpr std::size_t kMaxReplyBytes = 16u * 1024u * 1024u;
// A reply larger than this on the wire, framing included, is a protocol error.
inline constexpr std::size_t kMaxWireBytes = 2 * kMaxReplyBytes;

struct HttpReply {
    int status = 0;
    std::string body;
};

// Opens the stream a client speaks over, by `deadline`: a transport result code.
using Connector = std::function<int32_t(Clock::time_point deadline, std::unique_ptr<Stream>& stream)>;

// A TCP connection to `host` and `port`.
Connector TcpConnector(std::string host, uint16_t port);

class HttpClient {
public:
    // `hostHeader` is what the Host header says ("host:port", IPv6 bracketed).
    HttpClient(Connector connector, std::string hostHeader, const Timeouts& timeouts);

    // Sends one request (headers and body in one send) and reads the reply.
    // A connection kept from an earlier request is used again; when the server
    // had closed it, the request goes once more on a new connection. Each
    // connect ends within the connect time-out, each reply within the reply
    // time-out, and everything by `deadline`. The result is a transport code;
    // with kOk, `reply` holds status and body (any status: mapping it is the
    // caller's).
    int32_t Request(std::string_view method, std::string_view path, std::string_view contentType,
                    std::string_view body, HttpReply& reply, Clock::time_point deadline);

    // How many connections this client has made (for tests and traces).
    int ConnectionsMade() const { return connectionsMade_; }
    // The most bytes the last reply's reader held at once besides the body
    // (for tests and traces): bounded by a header line and one read.
    std::size_t LargestBuffer() const { return largestBuffer_; }

private:
    int32_t Connect(Clock::time_point deadline);
    // One try on the current connection; `nothingReceived` tells whether the
    // server closed it before the first byte of a reply.
    int32_t Attempt(const std::string& request, HttpReply& reply, Clock::time_point deadline,
                    bool& nothingReceived, bool& keepOpen);

    Connector connector_;
    std::string hostHeader_;
    Timeouts timeouts_;
    std::unique_ptr<Stream> stream_;
    int connectionsMade_ = 0;
    std::size_t largestBuffer_ = 0;
};

}  // namespace ippbridge::net::detail
