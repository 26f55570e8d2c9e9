// A line on standard error while a command waits on the printer: said once
// the command has waited about a second, on a terminal only, and wiped when
// the command is done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "common/failure_kind.h"

namespace vezavodi::query {

class ProgressNotice {
public:
    explicit ProgressNotice(const tools::HintContext& hints);
    ~ProgressNotice();
    ProgressNotice(const ProgressNotice&) = delete;
    ProgressNotice& operator=(const ProgressNotice&) = delete;

private:
    void Watch(std::string line);

    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool shown_ = false;
    std::size_t shownWidth_ = 0;
    std::thread watcher_;
};

// "waiting for 127.0.0.1:631… (limit 15 s)".
std::string ProgressLine(const tools::HintContext& hints);

}  // namespace vezavodi::query
