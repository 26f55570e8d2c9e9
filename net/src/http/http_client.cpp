/*
 * Sends HTTP/1.1 requests over a kept stream and parses the replies. Request writes the text and
 * hands it to Send, which finds or opens a connection and lets Attempt do one exchange; Attempt
 * reads head and body through a ReplyReader made for that reply. Request then looks at the status
 * and may go round again, over TLS or with an Authorization header. The stream, the last answered
 * challenge and its nonce count outlive a request, so calls on one client build on each other and
 * must not overlap. A connection is kept only when a reply was read to its exact end.
 */
#include "net/http_client.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace corvane::net {

namespace {

namespace security = corvane::security;

// Bounds a single head line, the sum of a head's header lines, and separately the sum of a chunked
// body's trailer lines.
constexpr std::size_t kMaxHeaderBytes = 64u * 1024u;
constexpr std::size_t kReceiveChunk = 64u * 1024u;

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char may hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The result is a view into the caller's text, so it lasts only as long as that text does.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether the comma-separated `list` holds `token` (case-insensitive).
bool HasToken(std::string_view list, std::string_view token) {
    // Only the list is lowered, so `token` must be given in lower case. The copy has to outlive
    // `rest`, which points into it.
    const std::string lower = Lower(list);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (Trim(rest.substr(0, comma)) == token) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

// The reply as it arrives, read through a buffer that keeps only what is not
// parsed yet. Every read counts against the wire cap and the deadline.
class ReplyReader {
public:
    // Keeps a reference to the stream, which must outlive the reader. One reader serves one
    // attempt, interim replies included, so the wire cap covers them all together.
    ReplyReader(Stream& stream, Clock::time_point deadline) : stream_(stream), deadline_(deadline) {}

    std::size_t BytesReceived() const { return received_; }
    std::size_t LargestBuffer() const { return largest_; }

    // A line without its CR LF (a bare LF also ends it). Longer than `limit`: protocol error.
    Result Line(std::string& line, std::size_t limit) {
        // Counted from position_, not from the buffer's start, so it stays right when Fill drops
        // the parsed bytes. With "abc" unparsed and no line end, the next search starts at the
        // fourth byte instead of rescanning.
        std::size_t scanned = 0;  // bytes after position_ known to hold no line end
        for (;;) {
            const std::size_t end = buffer_.find('\n', position_ + scanned);
            if (end != std::string::npos) {
                std::size_t length = end - position_;
                // The CR still counts here: with a limit of 2, a lone CR LF has length 1, passes,
                // and becomes an empty line.
                if (length > limit) return Result::ProtocolError;
                if (length > 0 && buffer_[end - 1] == '\r') --length;
                line.assign(buffer_, position_, length);
                position_ = end + 1;
                return Result::Ok;
            }
            scanned = buffer_.size() - position_;
            // Checked before reading more, so a line that never ends holds at most the limit plus
            // one read in the buffer.
            if (scanned > limit) return Result::ProtocolError;
            if (const Result code = Fill(); code != Result::Ok) return code;
        }
    }

    // Exactly `count` bytes, appended to `out`.
    Result Exactly(std::size_t count, std::string& out) {
        // Takes what is buffered first and reads only when that runs out; bytes past `count` stay
        // for the next call. On failure `out` keeps the part that did arrive.
        while (count > 0) {
            if (position_ == buffer_.size()) {
                if (const Result code = Fill(); code != Result::Ok) return code;
            }
            const std::size_t take = std::min(count, buffer_.size() - position_);
            out.append(buffer_, position_, take);
            position_ += take;
            count -= take;
        }
        return Result::Ok;
    }

    // Everything up to the server's close, appended to `out`; more than `limit` bytes: protocol error.
    Result ToEnd(std::string& out, std::size_t limit) {
        for (;;) {
            // `out` must not already exceed `limit`, or the subtraction would wrap. This check
            // keeps that true from round to round, since nothing is appended that would pass the
            // limit.
            if (buffer_.size() - position_ > limit - out.size()) return Result::ProtocolError;
            out.append(buffer_, position_, std::string::npos);
            position_ = buffer_.size();
            const Result code = Fill();
            // A reset stream also gives ConnectionFailed; closed_ is set only by an orderly close,
            // which is the one valid end of such a body.
            if (code == Result::ConnectionFailed && closed_) return Result::Ok;
            if (code != Result::Ok) return code;
        }
    }

    // Bytes left after a complete reply belong to no request, so Attempt does not keep a
    // connection that has them.
    bool Pending() const { return position_ < buffer_.size(); }

private:
    // More bytes into the buffer, after dropping the parsed ones; the peer's
    // close before them: Result::ConnectionFailed.
    Result Fill() {
        // Moves the unparsed bytes to the front, which is why callers must hold offsets relative
        // to position_ and no pointers into the buffer.
        buffer_.erase(0, position_);
        position_ = 0;
        if (closed_) return Result::ConnectionFailed;
        if (Clock::now() >= deadline_)
            return Result::Timeout;  // a server that keeps trickling is cut off too
        // Needed before the read as well as for the cap: with no room left the capacity would be
        // 0, and a read of 0 bytes would look like the peer's close.
        if (received_ >= kMaxWireBytes) return Result::ProtocolError;
        char chunk[kReceiveChunk];
        std::size_t got = 0;
        const std::size_t capacity = std::min(sizeof chunk, kMaxWireBytes - received_);
        const Result code = stream_.Receive(chunk, capacity, got, deadline_);
        if (code != Result::Ok) return code;
        if (got == 0) {
            closed_ = true;
            return Result::ConnectionFailed;
        }
        if (got > capacity) return Result::ProtocolError;  // a stream that overran the buffer it was given
        received_ += got;
        buffer_.append(chunk, got);
        largest_ = std::max(largest_, buffer_.size());
        return Result::Ok;
    }

    Stream& stream_;
    Clock::time_point deadline_;
    std::string buffer_;
    std::size_t position_ = 0;
    std::size_t received_ = 0;
    std::size_t largest_ = 0;
    bool closed_ = false;
};

// A length of at most 15 digits in `base` (10 or 16), in 64 bits so that it
// cannot wrap where size_t has 32.
bool ParseLength(std::string_view text, unsigned base, uint64_t& value) {
    text = Trim(text);
    // Fifteen hex digits reach at most 2^60 - 1, so the sum below fits 64 bits. Signs, inner
    // blanks and an empty text are refused.
    if (text.empty() || text.size() > 15) return false;
    value = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        // "1A" in base 16 goes 1, then 1 * 16 + 10 = 26.
        value = value * base + digit;
    }
    return true;
}

// What the head says about status, framing and reuse. `length` means something only with
// `hasLength`, as a length of 0 is a valid one.
struct ReplyHead {
    int status = 0;
    bool http10 = false;
    bool chunked = false;
    bool hasLength = false;
    uint64_t length = 0;
    bool close = false;
    bool keepAlive = false;
    std::vector<std::string> authenticate;
};

// "HTTP/1.x SSS reason" and the header lines up to the empty line.
Result ReadHead(ReplyReader& reader, ReplyHead& head) {
    std::string line;
    if (const Result code = reader.Line(line, kMaxHeaderBytes); code != Result::Ok) return code;
    // Twelve characters is the shortest status line, "HTTP/1.1 200"; the size test comes first so
    // that the indexed reads stay inside the line. A reason is optional but must be set off by a
    // space.
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || (line[7] != '0' && line[7] != '1') ||
        line[8] != ' ' || !std::isdigit(static_cast<unsigned char>(line[9])) ||
        !std::isdigit(static_cast<unsigned char>(line[10])) ||
        !std::isdigit(static_cast<unsigned char>(line[11])) || (line.size() > 12 && line[12] != ' ')) {
        return Result::ProtocolError;
    }
    head.http10 = line[7] == '0';
    head.status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    std::size_t headerBytes = 0;
    for (;;) {
        if (const Result code = reader.Line(line, kMaxHeaderBytes); code != Result::Ok) return code;
        if (line.empty()) return Result::Ok;
        // Each line is bounded by Line already; this sum bounds many short ones.
        headerBytes += line.size();
        if (headerBytes > kMaxHeaderBytes) return Result::ProtocolError;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) return Result::ProtocolError;
        const std::string name = Lower(Trim(std::string_view(line).substr(0, colon)));
        const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
        if (name == "content-length") {
            uint64_t length = 0;
            if (!ParseLength(value, 10, length)) return Result::ProtocolError;
            // A repeated length is accepted when it agrees. Two different ones would leave the end
            // of the body undecided.
            if (head.hasLength && length != head.length) return Result::ProtocolError;
            head.hasLength = true;
            head.length = length;
        } else if (name == "transfer-encoding") {
            const std::string codings = Lower(value);
            if (codings == "chunked")
                head.chunked = true;
            else if (codings != "identity")
                return Result::ProtocolError;  // no other coding is asked for
        } else if (name == "connection") {
            if (HasToken(value, "close")) head.close = true;
            if (HasToken(value, "keep-alive")) head.keepAlive = true;
        } else if (name == "www-authenticate") {
            // Stores a copy, because `value` points into `line`, which the next round overwrites.
            // Each header line becomes its own entry, in order of arrival.
            head.authenticate.emplace_back(value);
        }
    }
}

Result ReadChunked(ReplyReader& reader, std::string& body) {
    std::string line;
    for (;;) {
        if (const Result code = reader.Line(line, 1024); code != Result::Ok) return code;
        uint64_t size = 0;
        // Drops chunk extensions: "1A;name=x" is read as 26. Without a semicolon, find gives npos
        // and substr keeps the whole line.
        if (!ParseLength(std::string_view(line).substr(0, line.find(';')), 16, size))
            return Result::ProtocolError;
        if (size == 0) break;
        // Tested before any of the chunk is read. The body never passes kMaxReplyBytes, so the
        // subtraction cannot wrap and the cast below loses nothing.
        if (size > kMaxReplyBytes - body.size()) return Result::ProtocolError;
        if (const Result code = reader.Exactly(static_cast<std::size_t>(size), body); code != Result::Ok)
            return code;
        // The line end after the chunk's data. Anything else there means the size and the data
        // disagree.
        if (const Result code = reader.Line(line, 2); code != Result::Ok) return code;
        if (!line.empty()) return Result::ProtocolError;
    }
    // Trailer lines up to the empty line.
    std::size_t trailerBytes = 0;
    for (;;) {
        if (const Result code = reader.Line(line, kMaxHeaderBytes); code != Result::Ok) return code;
        if (line.empty()) return Result::Ok;
        trailerBytes += line.size();
        if (trailerBytes > kMaxHeaderBytes) return Result::ProtocolError;
    }
}

bool IsValidPath(std::string_view path) {
    if (path.empty() || path.front() != '/') return false;
    for (char c : path) {
        // Refuses blanks, control characters and DEL, so a path cannot end the request line early
        // or start a header line. Bytes from 0x80 up pass, thanks to the unsigned cast.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Request text, which may hold an Authorization header: wiped when done.
struct RequestText {
    std::string text;
    RequestText() = default;
    RequestText(const RequestText&) = delete;
    RequestText& operator=(const RequestText&) = delete;
    ~RequestText() { security::WipeBytes(text); }
};

// The request's head (with `authorization` when not empty) and body, into
// `out`, reserved whole beforehand so that no partial copy is left unwiped.
void WriteRequest(std::string& out, std::string_view method, std::string_view path, std::string_view host,
                  std::string_view authorization, std::string_view contentType, std::string_view body) {
    // The 256 covers the fixed text and the digits of the length, together under 160 bytes. Longer
    // fixed headers must still fit, or the string reallocates and leaves a copy behind.
    out.reserve(256 + method.size() + path.size() + host.size() + authorization.size() + contentType.size() +
                body.size());
    out.append(method).append(" ").append(path).append(" HTTP/1.1\r\n");
    out.append("Host: ").append(host).append("\r\n");
    out.append("User-Agent: VEZAVODI-ippbridge/1.0\r\n");
    out.append("Connection: keep-alive\r\n");
    if (!authorization.empty()) out.append("Authorization: ").append(authorization).append("\r\n");
    if (!contentType.empty()) out.append("Content-Type: ").append(contentType).append("\r\n");
    // A POST states its length even when the body is empty, as "Content-Length: 0".
    if (!body.empty() || method == "POST")
        out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    out.append("\r\n");
    out.append(body);
}

}  // namespace

Connector TcpConnector(std::string host, uint16_t port) {
    // The lambda owns its copy of the host, since the client calls the connector again for every
    // new connection.
    return [host = std::move(host), port](Clock::time_point deadline, std::unique_ptr<Stream>& stream) {
        return Connect(host, port, deadline, stream);
    };
}

HttpClient::HttpClient(Connector connector, std::string hostHeader, const Timeouts& timeouts,
                       ClientSecurity security)
    : connector_(std::move(connector)),
      hostHeader_(std::move(hostHeader)),
      timeouts_(timeouts),
      security_(std::move(security)) {}

Result HttpClient::Connect(Clock::time_point deadline) {
    // Ends at the connect limit or the caller's deadline, whichever is earlier. Send calls this
    // only while stream_ is empty.
    const Result code = connector_(Within(deadline, timeouts_.connect), stream_);
    if (code == Result::Ok && !stream_) return Result::ConnectionFailed;
    if (code == Result::Ok) ++connectionsMade_;
    return code;
}

Result HttpClient::Request(std::string_view method, std::string_view path, std::string_view contentType,
                           std::string_view body, HttpReply& reply, Clock::time_point deadline) {
    if (!IsValidPath(path)) return Result::ProtocolError;
    std::optional<security::Secret> authorization;
    // Each later request under the same challenge takes the next count: the first answer used 1,
    // so this one sends 2. When no header can be made, the request goes out without one.
    if (answered_) authorization = Authorize(*answered_, method, path, ++nonceCount_);
    bool upgraded = false;
    bool challengeAnswered = false;
    for (;;) {  // at most three rounds: the request, after a 426, after a 401
        // Built anew each round because the Authorization header may have changed; the scope ends
        // with the round, so each text is wiped before the next.
        RequestText request;
        WriteRequest(request.text, method, path, hostHeader_,
                     authorization ? authorization->Reveal() : std::string_view(), contentType, body);
        if (const Result code = Send(request.text, reply, deadline); code != Result::Ok) return code;
        // When a condition fails, the 426 falls through and is returned to the caller as an
        // ordinary reply with Result::Ok.
        if (reply.status == 426 && !upgraded && !security_.encrypted && security_.upgrade) {
            upgraded = true;
            Upgrade();
            continue;
        }
        // Also reached when a reused challenge is no longer accepted: the new challenge is
        // answered once, and a second 401 goes to the caller.
        if (reply.status == 401 && !challengeAnswered) {
            challengeAnswered = true;
            authorization = AnswerChallenges(reply, method, path);
            if (authorization) continue;
        }
        return Result::Ok;
    }
}

Result HttpClient::Send(std::string_view request, HttpReply& reply, Clock::time_point deadline) {
    // The second try can only follow the loss of a kept connection. It runs on a new one, so
    // `reused` is false and its result is final.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (Clock::now() >= deadline) return Result::Timeout;
        if (stream_ && stream_->Stale()) stream_.reset();  // closed by the server while idle
        bool reused = true;
        if (!stream_) {
            reused = false;
            if (const Result code = Connect(deadline); code != Result::Ok) return code;
        }
        bool nothingReceived = false;
        bool keepOpen = false;
        // The reply limit starts afresh here, after connecting, but never runs past the deadline:
        // with 6 s left and a limit of 10 s, the reply gets 6 s.
        const Result code =
            Attempt(request, reply, Within(deadline, timeouts_.reply), nothingReceived, keepOpen);
        if (code == Result::Ok) {
            if (!keepOpen) stream_.reset();
            return Result::Ok;
        }
        // After a failure the stream may stand in the middle of a reply, so no later request may
        // use it.
        stream_.reset();
        // Only a kept connection that the server closed before answering is tried again.
        if (!(reused && nothingReceived && code == Result::ConnectionFailed)) return code;
    }
    return Result::ConnectionFailed;
}

void HttpClient::Upgrade() {
    connector_ = std::move(security_.upgrade);
    // A moved-from std::function is left in an unspecified state; clearing it makes the test in
    // Request reliably false.
    security_.upgrade = nullptr;
    security_.encrypted = true;
    // The old stream is plain; dropping it makes the next Send connect through the new connector.
    stream_.reset();
}

std::optional<security::Secret> HttpClient::AnswerChallenges(const HttpReply& reply, std::string_view method,
                                                             std::string_view path) {
    // Forgotten first, so that a challenge whose answer was just refused is not used for the next
    // request, whatever happens below.
    answered_.reset();
    if (!security_.credentials) return std::nullopt;
    std::vector<security::Challenge> challenges;
    for (const std::string& header : reply.authenticate) {
        if (challenges.size() >= security::kMaxChallenges) break;
        security::ParseChallenges(header, challenges);  // a malformed header adds nothing
    }
    const security::Challenge* chosen = security::ChooseChallenge(
        challenges, security_.encrypted ? security::Channel::Encrypted : security::Channel::Cleartext);
    if (chosen == nullptr) return std::nullopt;
    // The count belongs to the server's nonce, so a newly chosen challenge starts at 1 again.
    nonceCount_ = 1;
    std::optional<security::Secret> authorization = Authorize(*chosen, method, path, nonceCount_);
    // Copied, since `chosen` points into the local vector, and only once an answer was made.
    if (authorization) answered_ = *chosen;
    return authorization;
}

std::optional<security::Secret> HttpClient::Authorize(const security::Challenge& challenge,
                                                      std::string_view method, std::string_view path,
                                                      uint32_t nonceCount) {
    security::Credentials credentials;
    // The source is asked for every header made, so the client itself keeps no credentials between
    // requests.
    if (!security_.credentials || !security_.credentials(credentials)) return std::nullopt;
    const security::Channel channel =
        security_.encrypted ? security::Channel::Encrypted : security::Channel::Cleartext;
    if (challenge.scheme == "basic")
        return security::BasicAuthorization(channel, credentials.user, credentials.password);
    const std::optional<std::string> cnonce =
        security_.clientNonce ? security_.clientNonce() : security::NewClientNonce();
    if (!cnonce) return std::nullopt;
    return security::DigestAuthorization(challenge, credentials.user, credentials.password,
                                         {method, path, *cnonce, nonceCount});
}

Result HttpClient::Attempt(std::string_view request, HttpReply& reply, Clock::time_point deadline,
                           bool& nothingReceived, bool& keepOpen) {
    reply = HttpReply();
    keepOpen = false;
    nothingReceived = false;
    if (const Result code = stream_->Send(request.data(), request.size(), deadline); code != Result::Ok) {
        // No reply was read, so Send may try again if a kept connection turned out to be closed. A
        // time-out is not retried, as Send also asks for ConnectionFailed.
        nothingReceived = true;
        return code;
    }
    ReplyReader reader(*stream_, deadline);
    // Its destructor records the figure on every way out, failures included. It must be declared
    // after `reader`, so that it is destroyed while the reader still exists.
    struct NoteLargest {
        const ReplyReader& reader;
        std::size_t& largest;
        ~NoteLargest() { largest = reader.LargestBuffer(); }
    } note{reader, largestBuffer_};
    ReplyHead head;
    for (int interim = 0;; ++interim) {  // 1xx replies come before the real one
        head = ReplyHead();
        if (const Result code = ReadHead(reader, head); code != Result::Ok) {
            // Interim replies count as received bytes, so a close after one of them does not lead
            // to a resend.
            nothingReceived = reader.BytesReceived() == 0;
            return code;
        }
        if (head.status >= 200) break;
        // Eight interim replies are skipped; a ninth is an error.
        if (interim == 8) return Result::ProtocolError;
    }
    reply.status = head.status;
    reply.authenticate = std::move(head.authenticate);
    // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless told to keep alive; "close"
    // wins when both are named.
    bool persistent = !head.close && (!head.http10 || head.keepAlive);

    // These replies have no body, whatever length their head states, so waiting for one would run
    // into the deadline.
    if (head.status == 204 || head.status == 304) {
        keepOpen = persistent && !reader.Pending();
        return Result::Ok;
    }
    // Chunked framing is looked at first and decides when the head also gives a length.
    if (head.chunked) {
        const Result code = ReadChunked(reader, reply.body);
        if (code != Result::Ok) {
            if (head.status != 200) return Result::Ok;  // the status says enough
            return code;
        }
    } else if (head.hasLength) {
        if (head.length > kMaxReplyBytes) {
            // Returns with keepOpen still false, as do the other early exits below: the unread
            // rest of the body would otherwise be taken for the next reply's head.
            if (head.status != 200) return Result::Ok;
            return Result::ProtocolError;
        }
        // What the server announces is reserved only up to a modest size; the rest grows as it comes.
        reply.body.reserve(static_cast<std::size_t>(std::min<uint64_t>(head.length, kReceiveChunk)));
        const Result code = reader.Exactly(static_cast<std::size_t>(head.length), reply.body);
        if (code != Result::Ok) {
            if (head.status != 200) return Result::Ok;
            return code;
        }
    } else {
        // No framing: the body ends with the connection. Not waited for when the status already failed.
        if (head.status != 200) return Result::Ok;
        // The connection is used up by this body, so keepOpen stays false here too.
        return reader.ToEnd(reply.body, kMaxReplyBytes);
    }
    keepOpen = persistent && !reader.Pending();
    return Result::Ok;
}

}  // namespace corvane::net
