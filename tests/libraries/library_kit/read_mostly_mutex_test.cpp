// The striped reader/writer lock: readers on different threads are inside at
// once, and a writer is alone against readers of every stripe, also when
// there are more threads than stripes.
#include "library_kit/read_mostly_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace corvane::kit {
namespace {

TEST(ReadMostlyMutex, ReadersOnSeveralThreadsAreInsideAtOnce) {
    ReadMostlyMutex lock;
    constexpr int kReaders = 4;
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    std::atomic<int> allInside{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&] {
            const std::shared_lock<ReadMostlyMutex> reading(lock);
            std::unique_lock<std::mutex> guard(mutex);
            ++inside;
            changed.notify_all();
            // Bounded, so that a lock that kept readers apart fails the test
            // instead of hanging it.
            if (changed.wait_for(guard, std::chrono::seconds(30), [&] { return inside == kReaders; }))
                ++allInside;
        });
    }
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(allInside.load(), kReaders) << "a reader waited for another to leave";
}

TEST(ReadMostlyMutex, WritersAreAloneAgainstReadersOfEveryStripe) {
    // Two values changed together: no reader on any thread sees one without
    // the other, and no change is lost. More readers than stripes, so that
    // every stripe has readers and some share one.
    ReadMostlyMutex lock;
    long first = 0, second = 0;
    constexpr int kReaders = static_cast<int>(ReadMostlyMutex::kStripes) + 4;
    constexpr int kWriters = 3;
    constexpr int kChangesPerWriter = 300;
    std::atomic<bool> torn{false};
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&] {
            while (!done.load()) {
                {
                    const std::shared_lock<ReadMostlyMutex> reading(lock);
                    if (first != second) torn = true;
                }
                std::this_thread::yield();  // readers sharing a stripe leave it free at times
            }
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&] {
            for (int i = 0; i < kChangesPerWriter; ++i) {
                const std::lock_guard<ReadMostlyMutex> writing(lock);
                ++first;
                std::this_thread::yield();  // a reader let in now would see the values apart
                ++second;
            }
        });
    }
    for (auto& writer : writers) writer.join();
    done = true;
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(torn.load());
    const std::shared_lock<ReadMostlyMutex> reading(lock);
    EXPECT_EQ(first, kWriters * kChangesPerWriter);
    EXPECT_EQ(second, kWriters * kChangesPerWriter);
}

}  // namespace
}  // namespace corvane::kit
