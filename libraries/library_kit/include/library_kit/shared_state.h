// A value many threads read at once and few change: readers share a
// reader/writer lock, a change holds it alone. Readers and changes run the
// function they are given under the lock, so nothing found in the value is
// used after it is released unless it was copied out (a shared_ptr keeps an
// entry alive). The lock is not recursive: a function given here calls
// neither Read nor Change of the same value.
#pragma once

#include <mutex>
#include <shared_mutex>

namespace corvane::kit {

template <typename T>
class SharedState {
public:
    // The lock is taken once here, before any other thread can: some threads
    // libraries (winpthreads) set a lock up at its first use, and two threads
    // first using a lock at once can each set up their own.
    SharedState() {
        mutex_.lock();
        mutex_.unlock();
    }

    template <typename Reader>
    decltype(auto) Read(Reader&& read) const {
        std::shared_lock<std::shared_mutex> lock(mutex_);
        return read(static_cast<const T&>(value_));
    }
    template <typename Changer>
    decltype(auto) Change(Changer&& change) {
        std::lock_guard<std::shared_mutex> lock(mutex_);
        return change(value_);
    }

private:
    mutable std::shared_mutex mutex_;
    T value_{};
};

}  // namespace corvane::kit
