// A small HTTP/1.1 client on one kept-alive connection to one host and port:
// what a protocol over HTTP (IPP, a printer's web interface) is carried by,
// kept apart so that it can be tested and fuzzed on its own.
//
// What a server can make it hold is bounded: a reply's body at most
// kMaxReplyBytes, its bytes on the wire (heads, chunk framing, trailers) at
// most kMaxWireBytes, bytes already parsed are dropped as it goes, and the
// deadline is checked at every read, also while data keeps coming.
//
// Beyond plain requests it answers a 426 Upgrade Required by sending the
// request again over TLS to the same address (and keeps TLS from then on),
// and a 401 with the credentials its source gives (origin.h: only the
// server the user named has any): Digest over either channel, Basic only over
// TLS, once per request. An answered challenge is used again for
// the next requests (the Digest nonce with the next count), so that a server
// asking for a login costs one extra round trip per connection, not per
// request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/result.h"
#include "net/tcp_stream.h"
#include "security/credential_store.h"
#include "security/http_auth.h"

namespace corvane::net {

// A reply body larger than this is a protocol error.
inline constexpr std::size_t kMaxReplyBytes = 16u * 1024u * 1024u;
// A reply larger than this on the wire, framing included, is a protocol error.
inline constexpr std::size_t kMaxWireBytes = 2 * kMaxReplyBytes;

struct HttpReply {
    int status = 0;
    std::string body;
    std::vector<std::string> authenticate;  // the WWW-Authenticate header values
};

// Opens the stream a client speaks over, by `deadline`.
using Connector = std::function<Result(Clock::time_point deadline, std::unique_ptr<Stream>& stream)>;

// A TCP connection to `host` and `port`.
Connector TcpConnector(std::string host, uint16_t port);

// The credentials of the client's server: true with `credentials` filled,
// false when none are to be had (Origin::CredentialsFor makes them).
using CredentialSource = std::function<bool(corvane::security::Credentials& credentials)>;

// What a client does beyond plain requests; every part may stay empty.
struct ClientSecurity {
    // The client's own connector gives an encrypted stream (ipps, https).
    bool encrypted = false;
    // TLS to the same host and port, for a 426 (empty: the 426 is the caller's).
    Connector upgrade;
    // The credentials for a 401 (empty: the 401 is the caller's).
    CredentialSource credentials;
    // Digest client nonces, fixed by tests (empty: fresh random ones).
    std::function<std::optional<std::string>()> clientNonce;
};

class HttpClient {
public:
    // `hostHeader` is what the Host header says ("host:port", IPv6 bracketed).
    HttpClient(Connector connector, std::string hostHeader, const Timeouts& timeouts,
               ClientSecurity security = {});

    // Sends one request (headers and body in one send) and reads the reply.
    // A connection kept from an earlier request is used again; when the server
    // had closed it, the request goes once more on a new connection. A 426 or
    // a 401 is answered as above, once each. Each connect ends within the
    // connect time-out, each reply within the reply time-out, and everything
    // by `deadline`. With Result::Ok, `reply` holds status and body (any status: mapping it is the caller's).
    [[nodiscard]] Result Request(std::string_view method, std::string_view path, std::string_view contentType,
                                 std::string_view body, HttpReply& reply, Clock::time_point deadline);

    // How many connections this client has made (for tests and traces).
    int ConnectionsMade() const { return connectionsMade_; }
    // Whether the client speaks TLS (from the start, or since a 426).
    bool Encrypted() const { return security_.encrypted; }
    // The most bytes the last reply's reader held at once besides the body
    // (for tests and traces): bounded by a header line and one read.
    std::size_t LargestBuffer() const { return largestBuffer_; }

private:
    [[nodiscard]] Result Connect(Clock::time_point deadline);
    // The request on the kept connection, or on a new one, with the one resend.
    [[nodiscard]] Result Send(std::string_view request, HttpReply& reply, Clock::time_point deadline);
    // One try on the current connection; `nothingReceived` tells whether the
    // server closed it before the first byte of a reply.
    [[nodiscard]] Result Attempt(std::string_view request, HttpReply& reply, Clock::time_point deadline,
                                 bool& nothingReceived, bool& keepOpen);
    // From now on over TLS.
    void Upgrade();
    // The Authorization header value answering `challenge`, or nothing.
    std::optional<corvane::security::Secret> Authorize(const corvane::security::Challenge& challenge,
                                                       std::string_view method, std::string_view path,
                                                       uint32_t nonceCount);
    // Chooses among the reply's challenges and answers: nothing when none fits
    // the channel or no credentials are to be had.
    std::optional<corvane::security::Secret> AnswerChallenges(const HttpReply& reply, std::string_view method,
                                                              std::string_view path);

    Connector connector_;
    std::string hostHeader_;
    Timeouts timeouts_;
    ClientSecurity security_;
    // The challenge answered last, used again for the next requests.
    std::optional<corvane::security::Challenge> answered_;
    uint32_t nonceCount_ = 0;
    std::unique_ptr<Stream> stream_;
    int connectionsMade_ = 0;
    std::size_t largestBuffer_ = 0;
};

}  // namespace corvane::net
