// The recursive timed mutex the IPP bridge's connection line is made of:
// recursive for its holder, exclusive for everyone else, a timed wait that
// gives up at its deadline and takes the mutex as soon as it is free.
#include "library_kit/recursive_timed_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane::kit {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool TakenElsewhere(RecursiveTimedMutex& mutex, Clock::duration wait) {
    return std::async(std::launch::async,
                      [&] {
                          const bool taken = mutex.try_lock_until(Clock::now() + wait);
                          if (taken) mutex.unlock();
                          return taken;
                      })
        .get();
}

TEST(RecursiveTimedMutex, ItsHolderTakesItAgainOthersWaitForTheLastUnlock) {
    RecursiveTimedMutex mutex;
    ASSERT_TRUE(mutex.try_lock_until(Clock::now() + 1s));
    ASSERT_TRUE(mutex.try_lock());
    {
        std::unique_lock<RecursiveTimedMutex> third(mutex, std::defer_lock);
        EXPECT_TRUE(third.try_lock_until(Clock::now()));  // held already: no wait, even past the deadline
    }
    EXPECT_FALSE(TakenElsewhere(mutex, 20ms));
    mutex.unlock();
    EXPECT_FALSE(TakenElsewhere(mutex, 20ms));
    mutex.unlock();
    EXPECT_TRUE(TakenElsewhere(mutex, 0ms));
}

TEST(RecursiveTimedMutex, ATimedWaitGivesUpAtItsDeadlineOrTakesItWhenFreed) {
    RecursiveTimedMutex mutex;
    std::promise<void> held, release;
    std::thread holder([&] {
        std::lock_guard<RecursiveTimedMutex> lock(mutex);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    EXPECT_FALSE(mutex.try_lock());
    EXPECT_FALSE(mutex.try_lock_for(30ms));
    EXPECT_FALSE(mutex.try_lock_until(Clock::now() - 1s));  // a deadline already past

    // A waiter with time to spare gets it once the holder lets go.
    std::future<bool> waiter = std::async(std::launch::async, [&] {
        const bool taken = mutex.try_lock_until(Clock::now() + 60s);
        if (taken) mutex.unlock();
        return taken;
    });
    release.set_value();
    EXPECT_TRUE(waiter.get());
    holder.join();
}

TEST(RecursiveTimedMutex, OneHolderAtATimeAmongManyThreads) {
    RecursiveTimedMutex mutex;
    int counter = 0;  // guarded by the mutex alone
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                std::unique_lock<RecursiveTimedMutex> lock(mutex, std::defer_lock);
                if (t % 2 == 0) {
                    lock.lock();
                } else if (!lock.try_lock_until(Clock::now() + 60s)) {
                    continue;
                }
                if (inside.fetch_add(1) != 0) overlapped = true;
                std::lock_guard<RecursiveTimedMutex> again(mutex);
                ++counter;
                inside.fetch_sub(1);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(counter, 8 * 2000);
}

}  // namespace
}  // namespace corvane::kit
