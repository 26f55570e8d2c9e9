// POSIX: a FIFO in a store file's place, for checks that a store refuses it
// without blocking. Should an open of it block after all, the other end is
// opened after kRescueAfter, so that the check fails instead of hanging. The
// FIFO goes with the object.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace vezavodi::test {

class FifoInPlace {
public:
    static constexpr std::chrono::seconds kRescueAfter{10};
    static constexpr std::chrono::milliseconds kRetry{100};

    explicit FifoInPlace(std::filesystem::path path) : path_(std::move(path)) {
        created_ = ::mkfifo(path_.c_str(), 0600) == 0;
        rescuer_ = std::thread([this] { RescueWhenStuck(); });
    }
    FifoInPlace(const FifoInPlace&) = delete;
    FifoInPlace& operator=(const FifoInPlace&) = delete;
    ~FifoInPlace() {
        Blocked();
        ::unlink(path_.c_str());
    }

    bool Created() const { return created_; }

    // Ends the watch: whether a reader had to be freed from an open that blocked.
    bool Blocked() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
        }
        wake_.notify_all();
        if (rescuer_.joinable()) rescuer_.join();
        return rescued_;
    }

private:
    // A writer's open succeeds only while a reader waits in its open; every
    // open that blocks is freed until the watch ends.
    void RescueWhenStuck() {
        std::unique_lock<std::mutex> hold(lock_);
        if (wake_.wait_for(hold, kRescueAfter, [this] { return done_; })) return;
        do {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                rescued_ = true;
                ::close(fd);
            }
        } while (!wake_.wait_for(hold, kRetry, [this] { return done_; }));
    }

    std::filesystem::path path_;
    bool created_ = false;
    std::mutex lock_;
    std::condition_variable wake_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread rescuer_;
};

}  // namespace vezavodi::test
