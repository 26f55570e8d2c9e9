// Splits a client's byte stream into HTTP/1.1 requests (Content-Length or
// chunked bodies) and reports each request's method, so that requests can be
// counted without trusting the sender to say how many it made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vezavodi::bench {

class HttpRequestFramer {
public:
    // `onRequest` gets each request's method once its header is complete.
    explicit HttpRequestFramer(std::function<void(std::string_view method)> onRequest);

    // Feeds the next bytes of the stream; false once the stream is not HTTP
    // this framer can follow (a header line over 8 KiB, a bad length or chunk
    // size), after which nothing more is counted.
    bool Feed(std::string_view bytes);

private:
    enum class State { Header, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer, Broken };

    bool EndHeaderLine();
    bool EndChunkSizeLine();

    std::function<void(std::string_view)> onRequest_;
    State state_ = State::Header;
    std::string line_;
    std::string method_;
    bool firstLine_ = true;
    bool chunked_ = false;
    uint64_t remaining_ = 0;
};

}  // namespace vezavodi::bench
