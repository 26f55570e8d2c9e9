#include "library_kit/recursive_timed_mutex.h"

namespace corvane::kit {

void RecursiveTimedMutex::lock() {
    std::unique_lock<std::mutex> guard(state_);
    free_.wait(guard, [this] { return MayTake(); });
    Take();
}

bool RecursiveTimedMutex::try_lock() {
    std::lock_guard<std::mutex> guard(state_);
    if (!MayTake()) return false;
    Take();
    return true;
}

void RecursiveTimedMutex::Take() {
    owner_ = std::this_thread::get_id();
    ++depth_;
}

void RecursiveTimedMutex::unlock() {
    {
        std::lock_guard<std::mutex> guard(state_);
        if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;  // not held by this thread
        if (--depth_ > 0) return;
        owner_ = std::thread::id();
    }
    free_.notify_one();
}

}  // namespace corvane::kit
