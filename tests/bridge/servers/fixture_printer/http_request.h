// HTTP/1.1 requests as the fixture printer reads them off a channel: the
// request line, the headers it needs, and the body (Content-Length or
// chunked), within fixed limits so that a hostile client cannot make it
// hold more.
#pragma once

#include <cstddef>
#include <string>

#include "channel.h"

namespace fixture_printer {

inline constexpr std::size_t kMostHeadBytes = 16 * 1024;
inline constexpr std::size_t kMostBodyBytes = 1024 * 1024;

struct HttpRequest {
    std::string method;
    std::string path;
    std::string contentType;
    bool keepAlive = true;  // HTTP/1.1 without "Connection: close"
    std::string body;
};

enum class ReadOutcome {
    Request,     // `request` holds one
    Closed,      // the client closed (or went quiet) between requests
    BadRequest,  // malformed: answered 400, connection closed
    TooLarge,    // head or body over the limits: answered 413/431, closed
};

// Reads bytes through `channel` into `pending` (what is left over stays there
// for the next request); the whole request by `deadline`. A client that says
// "Expect: 100-continue" is told to go on.
class RequestReader {
public:
    explicit RequestReader(Channel& channel) : channel_(channel) {}
    ReadOutcome Next(HttpRequest& request, Clock::time_point idleDeadline, Clock::time_point deadline);

private:
    bool More(Clock::time_point deadline);
    ReadOutcome ChunkedBody(std::string& body, Clock::time_point deadline);

    Channel& channel_;
    std::string pending_;
};

}  // namespace fixture_printer
