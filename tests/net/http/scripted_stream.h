// A Stream over bytes given in advance, handed out in reads of chosen sizes:
// the HTTP client's framing without sockets (its tests and fuzz target).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "net/tcp_stream.h"

namespace ippbridge::net::testing {

using corvane::net::Clock;
using corvane::net::Result;

class ScriptedStream final : public corvane::net::Stream {
public:
    // `reads`: the size of each read in turn, used again from the first when
    // they run out (a size 0 counts as 1). After the last byte the peer closes.
    ScriptedStream(std::string bytes, std::vector<std::size_t> reads)
        : bytes_(std::move(bytes)), reads_(std::move(reads)) {}

    Result Send(const char* data, std::size_t size, Clock::time_point) override {
        sent_.append(data, size);
        return Result::Ok;
    }

    Result Receive(char* buffer, std::size_t capacity, std::size_t& received, Clock::time_point) override {
        std::size_t want = reads_.empty() ? capacity : reads_[next_++ % reads_.size()];
        if (want == 0) want = 1;
        received = std::min({want, capacity, bytes_.size() - at_});
        bytes_.copy(buffer, received, at_);
        at_ += received;
        return Result::Ok;
    }

    bool Stale() override { return at_ == bytes_.size(); }

    const std::string& Sent() const { return sent_; }

private:
    std::string bytes_;
    std::vector<std::size_t> reads_;
    std::size_t next_ = 0;
    std::size_t at_ = 0;
    std::string sent_;
};

}  // namespace ippbridge::net::testing
