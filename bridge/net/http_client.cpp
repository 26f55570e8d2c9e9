/*
 * Speaks HTTP/1.1 as a client over one connection that is kept between requests. Request builds
 * the whole message in one string, reuses or opens the stream, and calls Attempt, which sends the
 * message and parses the reply through a ReplyReader: the head first, then the body by chunks, by
 * Content-Length or up to the server's close. Results travel up as codes, and Request drops the
 * stream whenever an attempt fails, so a half-read reply is not taken for the start of the next.
 * The reader lives for one attempt, so a connection is kept only when no unread bytes are left in
 * it.
 */
#include "http_client.h"

#include <cctype>
#include <utility>

#include "ipp_transport.h"

namespace ippbridge::net::detail {

namespace {

// Caps a single line, and also the sum of a reply's header lines and, separately, of its trailer
// lines.
constexpr std::size_t kMaxHeaderBytes = 64u * 1024u;
// Fill puts an array of this size on the stack, so raising it costs the calling thread stack
// space.
constexpr std::size_t kReceiveChunk = 64u * 1024u;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether the comma-separated `list` holds `token` (case-insensitive).
bool HasToken(std::string_view list, std::string_view token) {
    // Only the list is lowered, so `token` must be given in lower case. `rest` is a view into this
    // copy.
    const std::string lower = Lower(list);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Without a comma, substr takes all that is left. For "Keep-Alive, Close" and "close", the
        // first piece differs and the second matches once its blank is trimmed.
        if (Trim(rest.substr(0, comma)) == token) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

// The reply as it arrives, read through a buffer.
class ReplyReader {
public:
    ReplyReader(Stream& stream, Clock::time_point deadline) : stream_(stream), deadline_(deadline) {}

    // Counts bytes taken from the stream, parsed or not; zero tells Attempt that no part of a
    // reply arrived.
    std::size_t BytesReceived() const { return received_; }

    // A line without its CR LF (a bare LF also ends it). Longer than `limit`: protocol error.
    int32_t Line(std::string& line, std::size_t limit) {
        for (;;) {
            const std::size_t end = buffer_.find('\n', position_);
            if (end != std::string::npos) {
                std::size_t length = end - position_;
                // The CR still counts towards the limit here, as it is dropped only afterwards.
                if (length > limit) return kProtocolError;
                // An empty line has no byte of its own before the LF: without the length test, end
                // - 1 would look into the line before it, or wrap around at end 0.
                if (length > 0 && buffer_[end - 1] == '\r') --length;
                line.assign(buffer_, position_, length);
                position_ = end + 1;
                return kOk;
            }
            // No LF yet: stopping here keeps a line that never ends from growing the buffer
            // without bound.
            if (buffer_.size() - position_ > limit) return kProtocolError;
            if (const int32_t code = Fill(); code != kOk) return code;
        }
    }

    // Exactly `count` bytes, appended to `out`.
    int32_t Exactly(std::size_t count, std::string& out) {
        // Buffered bytes go first. With 100 wanted and 30 buffered, 30 are appended, Fill fetches
        // more, and 70 remain to be taken. On failure `out` keeps the part that came.
        while (count > 0) {
            if (position_ == buffer_.size()) {
                if (const int32_t code = Fill(); code != kOk) return code;
            }
            const std::size_t take = std::min(count, buffer_.size() - position_);
            out.append(buffer_, position_, take);
            position_ += take;
            count -= take;
        }
        return kOk;
    }

    // Everything up to the server's close, appended to `out`; more than `limit` bytes: protocol error.
    int32_t ToEnd(std::string& out, std::size_t limit) {
        for (;;) {
            out.append(buffer_, position_, std::string::npos);
            position_ = buffer_.size();
            // Measures all of `out`, including anything it held before the call.
            if (out.size() > limit) return kProtocolError;
            const int32_t code = Fill();
            // Fill gives the same code for a close and for a connection that broke; closed_ is set
            // only by the close, which is the regular end here.
            if (code == kConnectionFailed && closed_) return kOk;
            if (code != kOk) return code;
        }
    }

    // Bytes beyond the reply just parsed would be lost with this reader, so Attempt does not keep
    // the connection when there are some.
    bool Pending() const { return position_ < buffer_.size(); }

private:
    // More bytes into the buffer; the peer's close before them: kConnectionFailed.
    int32_t Fill() {
        // The buffer is emptied only once all of it is parsed, so position_ never points at bytes
        // that have moved.
        if (position_ > 0 && position_ == buffer_.size()) {
            buffer_.clear();
            position_ = 0;
        }
        if (closed_) return kConnectionFailed;
        char chunk[kReceiveChunk];
        std::size_t got = 0;
        const int32_t code = stream_.Receive(chunk, sizeof chunk, got, deadline_);
        if (code != kOk) return code;
        // A successful receive of no bytes is taken as the peer's close; closed_ then keeps later
        // calls off the stream.
        if (got == 0) {
            closed_ = true;
            return kConnectionFailed;
        }
        received_ += got;
        buffer_.append(chunk, got);
        return kOk;
    }

    Stream& stream_;
    Clock::time_point deadline_;
    std::string buffer_;
    // Index of the first unread byte in buffer_, at most its size.
    std::size_t position_ = 0;
    std::size_t received_ = 0;
    bool closed_ = false;
};

bool ParseDecimal(std::string_view text, std::size_t& value) {
    text = Trim(text);
    // Fifteen digits fit a 64-bit size_t, so the loop needs no overflow check. Signs fail the
    // digit test.
    if (text.empty() || text.size() > 15) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

bool ParseHex(std::string_view text, std::size_t& value) {
    text = Trim(text);
    // Fifteen hex digits are 60 bits, which again fit 64. "1F" gives 1, then 1 * 16 + 15 = 31.
    if (text.empty() || text.size() > 15) return false;
    value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * 16 + static_cast<std::size_t>(digit);
    }
    return true;
}

struct ReplyHead {
    int status = 0;
    bool http10 = false;
    bool chunked = false;
    bool hasLength = false;
    std::size_t length = 0;
    bool close = false;
    bool keepAlive = false;
};

// "HTTP/1.x SSS reason" and the header lines up to the empty line.
int32_t ReadHead(ReplyReader& reader, ReplyHead& head) {
    std::string line;
    if (const int32_t code = reader.Line(line, kMaxHeaderBytes); code != kOk) return code;
    // The size test comes first so that indexes 7 to 11 exist. "HTTP/1.1 200" is just 12
    // characters and passes without a reason.
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || (line[7] != '0' && line[7] != '1') ||
        line[8] != ' ' || !std::isdigit(static_cast<unsigned char>(line[9])) ||
        !std::isdigit(static_cast<unsigned char>(line[10])) ||
        !std::isdigit(static_cast<unsigned char>(line[11])) || (line.size() > 12 && line[12] != ' ')) {
        return kProtocolError;
    }
    head.http10 = line[7] == '0';
    head.status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    std::size_t headerBytes = 0;
    for (;;) {
        if (const int32_t code = reader.Line(line, kMaxHeaderBytes); code != kOk) return code;
        if (line.empty()) return kOk;
        headerBytes += line.size();
        if (headerBytes > kMaxHeaderBytes) return kProtocolError;
        const std::size_t colon = line.find(':');
        // A line without a colon, or with no name before it, is refused; this includes folded
        // continuation lines that have no colon.
        if (colon == std::string::npos || colon == 0) return kProtocolError;
        const std::string name = Lower(Trim(std::string_view(line).substr(0, colon)));
        const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
        if (name == "content-length") {
            std::size_t length = 0;
            if (!ParseDecimal(value, length)) return kProtocolError;
            // Repeated equal lengths pass; differing ones would leave it open where the body ends.
            if (head.hasLength && length != head.length) return kProtocolError;
            head.hasLength = true;
            head.length = length;
        } else if (name == "transfer-encoding") {
            const std::string codings = Lower(value);
            // The whole value must match, so "gzip, chunked" is refused.
            if (codings == "chunked")
                head.chunked = true;
            else if (codings != "identity")
                return kProtocolError;  // no other coding is asked for
        } else if (name == "connection") {
            if (HasToken(value, "close")) head.close = true;
            if (HasToken(value, "keep-alive")) head.keepAlive = true;
        }
    }
}

int32_t ReadChunked(ReplyReader& reader, std::string& body) {
    std::string line;
    for (;;) {
        if (const int32_t code = reader.Line(line, 1024); code != kOk) return code;
        std::size_t size = 0;
        // Anything from a semicolon on is a chunk extension and is ignored: "1a;x=y" gives 26.
        if (!ParseHex(std::string_view(line).substr(0, line.find(';')), size)) return kProtocolError;
        if (size == 0) break;
        // Written as a subtraction so that it cannot wrap: the body starts empty and this test
        // keeps it within kMaxReplyBytes.
        if (size > kMaxReplyBytes - body.size()) return kProtocolError;
        if (const int32_t code = reader.Exactly(size, body); code != kOk) return code;
        // The CR LF after the chunk's data reads as an empty line; other content means that the
        // size and the data disagree.
        if (const int32_t code = reader.Line(line, 2); code != kOk) return code;
        if (!line.empty()) return kProtocolError;
    }
    // Trailer lines up to the empty line.
    std::size_t trailerBytes = 0;
    // Trailers are read and dropped, because left unread they would stand before the next reply on
    // a kept connection.
    for (;;) {
        if (const int32_t code = reader.Line(line, kMaxHeaderBytes); code != kOk) return code;
        if (line.empty()) return kOk;
        trailerBytes += line.size();
        if (trailerBytes > kMaxHeaderBytes) return kProtocolError;
    }
}

// The path goes into the request line as it is, where a blank or line break would end it early.
// Bytes from 0x80 up pass.
bool IsValidPath(std::string_view path) {
    if (path.empty() || path.front() != '/') return false;
    for (char c : path) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

// Opens nothing; the first Request connects. A time-out of zero or less becomes 1 ms.
HttpClient::HttpClient(std::string host, uint16_t port, std::string hostHeader, int timeoutMilliseconds)
    : host_(std::move(host)),
      port_(port),
      hostHeader_(std::move(hostHeader)),
      timeoutMilliseconds_(timeoutMilliseconds > 0 ? timeoutMilliseconds : 1) {}

int32_t HttpClient::Connect() {
    const int32_t code = detail::Connect(host_, port_, timeoutMilliseconds_, stream_);
    if (code == kOk) ++connectionsMade_;
    return code;
}

int32_t HttpClient::Request(std::string_view method, std::string_view path, std::string_view contentType,
                            std::string_view body, HttpReply& reply) {
    if (!IsValidPath(path)) return kProtocolError;
    std::string request;
    request.reserve(256 + body.size());
    request.append(method).append(" ").append(path).append(" HTTP/1.1\r\n");
    request.append("Host: ").append(hostHeader_).append("\r\n");
    request.append("User-Agent: VEZAVODI-ippbridge/1.0\r\n");
    request.append("Connection: keep-alive\r\n");
    if (!contentType.empty()) request.append("Content-Type: ").append(contentType).append("\r\n");
    // A POST with an empty body still states a length of 0; other methods without a body send no
    // length.
    if (!body.empty() || method == "POST")
        request.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    request.append("\r\n");
    request.append(body);

    // A failed attempt leaves stream_ empty, so a second pass connects anew and its result is
    // final.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (stream_ && stream_->Stale()) stream_.reset();  // closed by the server while idle
        bool reused = true;
        if (!stream_) {
            reused = false;
            if (const int32_t code = Connect(); code != kOk) return code;
        }
        bool nothingReceived = false;
        bool keepOpen = false;
        const int32_t code = Attempt(request, reply, nothingReceived, keepOpen);
        if (code == kOk) {
            if (!keepOpen) stream_.reset();
            return kOk;
        }
        stream_.reset();
        // Only a kept connection that the server closed before answering is tried again.
        if (!(reused && nothingReceived && code == kConnectionFailed)) return code;
    }
    return kConnectionFailed;
}

int32_t HttpClient::Attempt(const std::string& request, HttpReply& reply, bool& nothingReceived,
                            bool& keepOpen) {
    reply = HttpReply();
    keepOpen = false;
    nothingReceived = false;
    // One deadline covers the send, interim replies and the body; connecting is not part of it,
    // and a second attempt gets a new one.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds_);
    if (const int32_t code = stream_->Send(request.data(), request.size(), deadline); code != kOk) {
        // A failed send counts as nothing received, which lets Request try again if the code is
        // kConnectionFailed.
        nothingReceived = true;
        return code;
    }
    ReplyReader reader(*stream_, deadline);
    ReplyHead head;
    for (int interim = 0;; ++interim) {  // 1xx replies come before the real one
        // Starts afresh so that no field of an interim head carries over into the final one.
        head = ReplyHead();
        if (const int32_t code = ReadHead(reader, head); code != kOk) {
            nothingReceived = reader.BytesReceived() == 0;
            return code;
        }
        if (head.status >= 200) break;
        // Eight interim replies are passed over; a ninth is an error.
        if (interim == 8) return kProtocolError;
    }
    reply.status = head.status;
    // HTTP/1.1 stays open unless told to close, HTTP/1.0 closes unless told to stay, and "close"
    // wins when both are named.
    bool persistent = !head.close && (!head.http10 || head.keepAlive);

    // These statuses have no body, whatever length the head states.
    if (head.status == 204 || head.status == 304) {
        keepOpen = persistent && !reader.Pending();
        return kOk;
    }
    // Chunked framing takes precedence over a Content-Length. On the early returns below keepOpen
    // is still false, so the connection is dropped with the unread rest.
    if (head.chunked) {
        const int32_t code = ReadChunked(reader, reply.body);
        if (code != kOk) {
            if (head.status != 200) return kOk;  // the status says enough
            return code;
        }
    } else if (head.hasLength) {
        // Tested before the reserve, so that a stated length alone cannot claim more memory than
        // the limit.
        if (head.length > kMaxReplyBytes) {
            if (head.status != 200) return kOk;
            return kProtocolError;
        }
        reply.body.reserve(head.length);
        const int32_t code = reader.Exactly(head.length, reply.body);
        if (code != kOk) {
            if (head.status != 200) return kOk;
            return code;
        }
    } else {
        // No framing: the body ends with the connection. Not waited for when the status already failed.
        if (head.status != 200) return kOk;
        return reader.ToEnd(reply.body, kMaxReplyBytes);
    }
    keepOpen = persistent && !reader.Pending();
    return kOk;
}

}  // namespace ippbridge::net::detail
