// Observes the error box. On Windows a watcher thread waits for the message
// box with the given caption, reads its text and presses OK; elsewhere the
// box's line on stderr is captured (the caller is not blocked without a
// terminal).
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vezavodi::test {

class ErrorBoxWatcher {
public:
    explicit ErrorBoxWatcher(std::string caption);
    ~ErrorBoxWatcher();
    ErrorBoxWatcher(const ErrorBoxWatcher&) = delete;
    ErrorBoxWatcher& operator=(const ErrorBoxWatcher&) = delete;

    // Stops watching; returns the text of the box seen, or "" when none was.
    std::string Finish();
    // Windows: whether the box carried the error icon.
    bool hadErrorIcon() const { return errorIcon_; }

private:
    std::string caption_;
    std::string text_;
    bool errorIcon_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    bool finished_ = false;
};

}  // namespace vezavodi::test
