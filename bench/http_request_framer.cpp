/*
 * Follows an HTTP request stream as a state machine that takes bytes in pieces of any size. Feed
 * skips body bytes by count and collects the others into lines, which the two End methods
 * interpret to choose the next state. The method is reported when the blank line after a header
 * arrives. Broken is final: no later input leaves it.
 */
#include "http_request_framer.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vezavodi::bench {
namespace {

constexpr std::size_t kMaxLine = 8192;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Parses digits in `base` (10 or 16); false for none, other characters or overflow.
bool ParseNumber(std::string_view text, int base, uint64_t& value) {
    // Fifteen digits stay below 2^60 even in base 16, so the sum below cannot overflow.
    if (text.empty() || text.size() > 15) return false;
    value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return false;
        // In base 16, "1f" gives 1 and then 1 * 16 + 15 = 31.
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    return true;
}

}  // namespace

HttpRequestFramer::HttpRequestFramer(std::function<void(std::string_view)> onRequest)
    : onRequest_(std::move(onRequest)) {}

bool HttpRequestFramer::Feed(std::string_view bytes) {
    while (!bytes.empty() && state_ != State::Broken) {
        if (state_ == State::Body || state_ == State::ChunkData) {
            // A body may span several calls: with 10 bytes remaining and 4 at hand, 4 are skipped
            // and 6 wait for the next Feed.
            const uint64_t taken = std::min<uint64_t>(remaining_, bytes.size());
            bytes.remove_prefix(static_cast<std::size_t>(taken));
            remaining_ -= taken;
            // Chunk data is followed by a line end of its own, which has to be consumed before the
            // next size line.
            if (remaining_ == 0) state_ = state_ == State::Body ? State::Header : State::ChunkDataEnd;
            continue;
        }
        const char c = bytes.front();
        bytes.remove_prefix(1);
        if (c != '\n') {
            // Without this limit, a stream that never sends a newline would grow the line without
            // end.
            if (line_.size() >= kMaxLine) state_ = State::Broken;
            line_.push_back(c);
            continue;
        }
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        bool ok = true;
        switch (state_) {
            case State::Header:
                ok = EndHeaderLine();
                break;
            case State::ChunkSize:
                ok = EndChunkSizeLine();
                break;
            case State::ChunkDataEnd:
                // Anything between the chunk's last byte and the line end means the size was
                // wrong.
                ok = line_.empty();
                state_ = State::ChunkSize;
                break;
            case State::Trailer:
                if (line_.empty()) state_ = State::Header;
                break;
            default:
                break;
        }
        line_.clear();
        // Comes after the switch, so that it overrides whatever state the failed step set.
        if (!ok) state_ = State::Broken;
    }
    return state_ != State::Broken;
}

bool HttpRequestFramer::EndHeaderLine() {
    if (firstLine_) {
        if (line_.empty()) return true;  // blank lines between requests are allowed
        // A line without a space is taken whole, since find then returns npos.
        method_ = line_.substr(0, line_.find(' '));
        firstLine_ = false;
        chunked_ = false;
        remaining_ = 0;
        return true;
    }
    if (line_.empty()) {
        onRequest_(method_);
        firstLine_ = true;
        // Chunked framing wins over a Content-Length. With neither, the state stays Header and the
        // next line starts a new request.
        if (chunked_)
            state_ = State::ChunkSize;
        else if (remaining_ > 0)
            state_ = State::Body;
        return true;
    }
    const std::size_t colon = line_.find(':');
    if (colon == std::string::npos) return false;
    const std::string_view name = Trimmed(std::string_view(line_).substr(0, colon));
    const std::string_view value = Trimmed(std::string_view(line_).substr(colon + 1));
    // The length goes straight into remaining_, which the request line reset to 0, so a request
    // without this header has no body.
    if (EqualsNoCase(name, "Content-Length")) return ParseNumber(value, 10, remaining_);
    if (EqualsNoCase(name, "Transfer-Encoding")) chunked_ = EqualsNoCase(value, "chunked");
    return true;
}

bool HttpRequestFramer::EndChunkSizeLine() {
    // Extensions after the semicolon are dropped: "10;ext=1" leaves "10", which is 16 bytes.
    const std::string_view size = Trimmed(std::string_view(line_).substr(0, line_.find(';')));
    if (!ParseNumber(size, 16, remaining_)) return false;
    // Size 0 marks the last chunk; trailer lines follow until an empty one.
    state_ = remaining_ == 0 ? State::Trailer : State::ChunkData;
    return true;
}

}  // namespace vezavodi::bench
