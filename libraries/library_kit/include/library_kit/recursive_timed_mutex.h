// A recursive mutex whose lock can wait until a deadline, made of a plain
// mutex and a condition variable. It stands in for std::recursive_timed_mutex,
// whose timed wait (pthread_mutex_clocklock) ThreadSanitizer does not see:
// under it every unlock after a timed lock reads as the unlock of an unlocked
// mutex. Its names are the standard ones, so std::unique_lock holds it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace corvane::kit {

class RecursiveTimedMutex {
public:
    RecursiveTimedMutex() = default;
    RecursiveTimedMutex(const RecursiveTimedMutex&) = delete;
    RecursiveTimedMutex& operator=(const RecursiveTimedMutex&) = delete;

    void lock();
    bool try_lock();
    // Waits for the mutex until `deadline` at most; true once held (at once
    // when this thread holds it already).
    template <typename Clock, typename Duration>
    bool try_lock_until(const std::chrono::time_point<Clock, Duration>& deadline) {
        std::unique_lock<std::mutex> guard(state_);
        if (!free_.wait_until(guard, deadline, [this] { return MayTake(); })) return false;
        Take();
        return true;
    }
    template <typename Rep, typename Period>
    bool try_lock_for(const std::chrono::duration<Rep, Period>& wait) {
        return try_lock_until(std::chrono::steady_clock::now() + wait);
    }
    // Only by the thread that holds it, once per lock.
    void unlock();

private:
    // Under state_: nobody holds it, or this thread does.
    bool MayTake() const { return depth_ == 0 || owner_ == std::this_thread::get_id(); }
    void Take();

    std::mutex state_;  // over owner_ and depth_
    std::condition_variable free_;
    std::thread::id owner_;
    std::size_t depth_ = 0;
};

}  // namespace corvane::kit
