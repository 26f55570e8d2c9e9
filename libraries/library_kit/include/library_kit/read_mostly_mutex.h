// A reader/writer lock for what every call reads and few calls change (a
// library's printers). A plain reader/writer lock keeps its readers on one
// cache line that every reader writes to: on many cores readers then take
// turns at that line although none waits for another. This one is kept in
// stripes, each on a cache line of its own; a reader takes its thread's
// stripe (kit::ThreadStripe), a writer takes every stripe, in order. Readers
// on different stripes share nothing; threads that share a stripe still read
// at once.
//
// The contract of std::shared_mutex: a thread releases the lock it took, and
// holds it shared or alone, never both. Works with std::shared_lock and
// std::lock_guard. A writer costs kStripes lock operations.
#pragma once

#include <array>
#include <cstddef>
#include <shared_mutex>

#include "library_kit/thread_stripe.h"

namespace corvane::kit {

class ReadMostlyMutex {
public:
    // A writer holds every stripe at once: ThreadSanitizer follows at most 64
    // locks held by one thread, and the writer may hold a few others.
    static constexpr std::size_t kStripes = 32;

    // Every stripe is taken once here, before any other thread can: some
    // threads libraries (winpthreads) set a lock up at its first use, and
    // two threads first using a lock at once can each set up their own.
    ReadMostlyMutex() {
        lock();
        unlock();
    }
    ReadMostlyMutex(const ReadMostlyMutex&) = delete;
    ReadMostlyMutex& operator=(const ReadMostlyMutex&) = delete;

    void lock() {
        for (Stripe& stripe : stripes_) stripe.mutex.lock();
    }
    void unlock() {
        for (auto stripe = stripes_.rbegin(); stripe != stripes_.rend(); ++stripe) stripe->mutex.unlock();
    }
    void lock_shared() { stripes_[ThreadStripe(kStripes)].mutex.lock_shared(); }
    void unlock_shared() { stripes_[ThreadStripe(kStripes)].mutex.unlock_shared(); }

private:
    struct alignas(64) Stripe {
        std::shared_mutex mutex;
    };

    std::array<Stripe, kStripes> stripes_;
};

}  // namespace corvane::kit
