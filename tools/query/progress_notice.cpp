#include "query/progress_notice.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "net/timeouts.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vezavodi::query {
namespace {

constexpr std::chrono::milliseconds kQuietWait{1000};

bool StandardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace

std::string ProgressLine(const tools::HintContext& hints) {
    std::string line = "waiting for " + hints.server + "\u2026";
    if (hints.callLimit.count() > 0) {
        line += " (limit " + std::to_string(corvane::net::WholeSeconds(hints.callLimit)) + " s)";
    }
    return line;
}

ProgressNotice::ProgressNotice(const tools::HintContext& hints) {
    if (!StandardErrorIsTerminal()) return;
    watcher_ = std::thread([this, line = ProgressLine(hints)] { Watch(line); });
}

ProgressNotice::~ProgressNotice() {
    if (!watcher_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    done_.notify_one();
    watcher_.join();
    // The line goes (blanked: not every console reads escape sequences), so
    // that what follows starts at its place.
    if (shown_) std::fputs(("\r" + std::string(shownWidth_, ' ') + "\r").c_str(), stderr);
}

void ProgressNotice::Watch(std::string line) {
    std::unique_lock lock(mutex_);
    if (done_.wait_for(lock, kQuietWait, [this] { return finished_; })) return;
    line.insert(0, "vezavodi-query: ");
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    shown_ = true;
    shownWidth_ = line.size();
}

}  // namespace vezavodi::query
