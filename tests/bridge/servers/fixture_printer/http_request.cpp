/*
 * Turns the bytes of one connection into HTTP requests, one per call of Next. More appends what
 * the channel delivers to pending_, and the parsing steps consume from its front, so bytes that
 * arrive early stay there for the next call. Next waits for a complete head, lets ParseHead fill
 * the request and a BodyFraming, then takes the body by length or hands over to ChunkedBody. After
 * BadRequest or TooLarge, pending_ can stand in the middle of a message, so the reader must not be
 * asked for another request.
 */
#include "http_request.h"

#include <charconv>
#include <string_view>

#include "base/ascii_case.h"

namespace fixture_printer {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kReadSize = 16 * 1024;

// What the headers say about the body, kept apart from HttpRequest because it matters only while
// reading. The defaults describe a request without a body: length 0, not chunked.
struct BodyFraming {
    std::size_t contentLength = 0;
    bool chunked = false;
    bool expectContinue = false;
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The whole text has to be digits: "12" gives 12, while "12a" fails because parsing stops before
// the end, and a number too big for size_t fails through the error code. The value may be written
// even when the result is false.
bool Decimal(std::string_view text, std::size_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Reads a chunk-size line, dropping any extension after ';' first: "1A;name=x" gives 26. A "0x"
// prefix is refused, since from_chars stops at the 'x'.
bool Hexadecimal(std::string_view text, std::size_t& value) {
    const std::size_t extension = text.find(';');
    text = Trimmed(text.substr(0, extension));
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "METHOD PATH HTTP/1.x" and the headers that matter here.
bool ParseHead(std::string_view head, HttpRequest& request, BodyFraming& framing) {
    using corvane::base::EqualsIgnoringCase;
    std::size_t lineEnd = head.find(kLineEnd);
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    // Equal positions mean there is a single space and so no path. Splitting at the first and last
    // space leaves any inner spaces in the path: "GET /a b HTTP/1.1" gives "/a b".
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return false;
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    request.method = std::string(requestLine.substr(0, firstSpace));
    request.path = std::string(requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    // The version sets the default, which a Connection header further down can override either
    // way.
    request.keepAlive = version == "HTTP/1.1";
    bool lengthGiven = false;
    // Relies on the caller leaving the line end on the last header, so that find succeeds for each
    // line. With no headers, "GET / HTTP/1.1\r\n" has lineEnd 14 and starts at 16, the size of the
    // head, so the loop is skipped.
    for (std::size_t at = lineEnd + kLineEnd.size(); at < head.size(); at = lineEnd + kLineEnd.size()) {
        lineEnd = head.find(kLineEnd, at);
        const std::string_view line = head.substr(at, lineEnd - at);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return false;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (EqualsIgnoringCase(name, "Content-Length")) {
            std::size_t length = 0;
            // A repeated length is accepted if it agrees: 5 and 5 pass, 5 and 6 are refused, as
            // the end of the body would be ambiguous.
            if (!Decimal(value, length) || (lengthGiven && length != framing.contentLength)) return false;
            framing.contentLength = length;
            lengthGiven = true;
        } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
            if (!EqualsIgnoringCase(value, "chunked")) return false;
            framing.chunked = true;
        } else if (EqualsIgnoringCase(name, "Connection")) {
            if (EqualsIgnoringCase(value, "close")) request.keepAlive = false;
            if (EqualsIgnoringCase(value, "keep-alive")) request.keepAlive = true;
        } else if (EqualsIgnoringCase(name, "Expect")) {
            framing.expectContinue = EqualsIgnoringCase(value, "100-continue");
        } else if (EqualsIgnoringCase(name, "Content-Type")) {
            request.contentType = std::string(value);
        }
    }
    // Both framings at once is how requests are smuggled: refused.
    return !(lengthGiven && framing.chunked);
}

}  // namespace

bool RequestReader::More(Clock::time_point deadline) {
    char buffer[kReadSize];
    const std::size_t got = channel_.Read(buffer, sizeof buffer, deadline);
    pending_.append(buffer, got);
    return got > 0;
}

ReadOutcome RequestReader::Next(HttpRequest& request, Clock::time_point idleDeadline,
                                Clock::time_point deadline) {
    request = HttpRequest{};
    std::size_t headEnd;
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
        if (pending_.size() > kMostHeadBytes) return ReadOutcome::TooLarge;
        // An empty pending_ means that no part of a request has come, so the idle deadline applies
        // and a failure counts as an ordinary close. Once a byte is there, the request deadline
        // applies and a failure means a cut-off request.
        if (!More(pending_.empty() ? idleDeadline : deadline))
            return pending_.empty() ? ReadOutcome::Closed : ReadOutcome::BadRequest;
    }
    // One read can carry pending_ past the limit and bring the end of the head with it, in which
    // case the check inside the loop never runs.
    if (headEnd > kMostHeadBytes) return ReadOutcome::TooLarge;
    BodyFraming framing;
    const bool parsed =
        ParseHead(std::string_view(pending_).substr(0, headEnd + kLineEnd.size()), request, framing);
    // Erased after ParseHead, which reads a view into pending_ and copies what it keeps. For a
    // headEnd of 14 the parser sees 16 bytes and 18 are removed, the empty line included.
    pending_.erase(0, headEnd + 2 * kLineEnd.size());
    if (!parsed) return ReadOutcome::BadRequest;
    if (framing.expectContinue && !channel_.Write("HTTP/1.1 100 Continue\r\n\r\n", deadline))
        return ReadOutcome::Closed;
    if (framing.chunked) return ChunkedBody(request.body, deadline);
    // Checked before reading, so that an announced length over the limit is refused without its
    // body being collected.
    if (framing.contentLength > kMostBodyBytes) return ReadOutcome::TooLarge;
    while (pending_.size() < framing.contentLength) {
        if (!More(deadline)) return ReadOutcome::BadRequest;
    }
    request.body = pending_.substr(0, framing.contentLength);
    pending_.erase(0, framing.contentLength);
    return ReadOutcome::Request;
}

// Expects an empty body and pending_ at the first size line. "4\r\nWiki\r\n0\r\n\r\n" drops 3
// bytes for the size line, appends 4 and drops 6 with their line end, then drops the zero line and
// the empty line that ends the trailers.
ReadOutcome RequestReader::ChunkedBody(std::string& body, Clock::time_point deadline) {
    for (;;) {
        std::size_t lineEnd;
        while ((lineEnd = pending_.find(kLineEnd)) == std::string::npos) {
            if (pending_.size() > kMostHeadBytes) return ReadOutcome::TooLarge;
            if (!More(deadline)) return ReadOutcome::BadRequest;
        }
        std::size_t size = 0;
        if (!Hexadecimal(std::string_view(pending_).substr(0, lineEnd), size)) return ReadOutcome::BadRequest;
        pending_.erase(0, lineEnd + kLineEnd.size());
        // The subtraction cannot wrap, because body never grows past the limit. It also bounds
        // size before the additions below, which a huge chunk size could otherwise overflow.
        if (size > kMostBodyBytes - body.size()) return ReadOutcome::TooLarge;
        if (size == 0) break;
        while (pending_.size() < size + kLineEnd.size()) {
            if (!More(deadline)) return ReadOutcome::BadRequest;
        }
        if (std::string_view(pending_).substr(size, kLineEnd.size()) != kLineEnd)
            return ReadOutcome::BadRequest;
        body.append(pending_, 0, size);
        pending_.erase(0, size + kLineEnd.size());
    }
    // Trailer lines, up to the empty line.
    for (;;) {
        std::size_t lineEnd;
        while ((lineEnd = pending_.find(kLineEnd)) == std::string::npos) {
            if (pending_.size() > kMostHeadBytes) return ReadOutcome::TooLarge;
            if (!More(deadline)) return ReadOutcome::BadRequest;
        }
        // Trailers are discarded unread. The empty line is removed as well before returning, so
        // pending_ starts at the next request.
        pending_.erase(0, lineEnd + kLineEnd.size());
        if (lineEnd == 0) return ReadOutcome::Request;
    }
}

}  // namespace fixture_printer
