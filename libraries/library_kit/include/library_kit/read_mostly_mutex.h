// A reader/writer lock for what every call reads and few calls change (a
// library's printers). A plain reader/writer lock keeps its readers on one
// cache line that every reader writes to: on many cores readers then take
// turns at that line although none waits for another. This one is kept in
// stripes, each on a cache line of its own; a reader takes its thread's
// stripe (threads are given stripes in turn as they first read), a writer
// takes every stripe, in order. Readers on different threads share nothing
// up to kStripes threads; past that, threads share stripes and still read at
// once.
//
// The contract of std::shared_mutex: a thread releases the lock it took, and
// holds it shared or alone, never both. Works with std::shared_lock and
// std::lock_guard. A writer costs kStripes lock operations.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <shared_mutex>

namespace corvane::kit {

class ReadMostlyMutex {
public:
    static constexpr std::size_t kStripes = 32;

    ReadMostlyMutex() = default;
    ReadMostlyMutex(const ReadMostlyMutex&) = delete;
    ReadMostlyMutex& operator=(const ReadMostlyMutex&) = delete;

    void lock() {
        for (Stripe& stripe : stripes_) stripe.mutex.lock();
    }
    void unlock() {
        for (auto stripe = stripes_.rbegin(); stripe != stripes_.rend(); ++stripe) stripe->mutex.unlock();
    }
    void lock_shared() { stripes_[ThreadStripe()].mutex.lock_shared(); }
    void unlock_shared() { stripes_[ThreadStripe()].mutex.unlock_shared(); }

private:
    struct alignas(64) Stripe {
        std::shared_mutex mutex;
    };

    // The calling thread's stripe, the same for the thread's whole life.
    static std::size_t ThreadStripe() {
        static std::atomic<std::size_t> nextStripe{0};
        thread_local const std::size_t stripe = nextStripe.fetch_add(1, std::memory_order_relaxed) % kStripes;
        return stripe;
    }

    std::array<Stripe, kStripes> stripes_;
};

}  // namespace corvane::kit
