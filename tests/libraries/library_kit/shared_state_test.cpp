// A value behind a reader/writer lock: readers are inside at once, a change
// is alone, and no change is lost among many threads.
#include "library_kit/shared_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane::kit {
namespace {

TEST(SharedState, ReadersAreInsideAtOnce) {
    SharedState<int> value;
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    bool bothInside = false;
    auto reader = [&] {
        value.Read([&](const int&) {
            std::unique_lock<std::mutex> lock(mutex);
            ++inside;
            changed.notify_all();
            // Bounded, so that a lock that kept readers apart fails the test
            // instead of hanging it.
            bothInside = changed.wait_for(lock, std::chrono::seconds(30), [&] { return inside == 2; });
            return 0;
        });
    };
    std::thread first(reader);
    std::thread second(reader);
    first.join();
    second.join();
    EXPECT_TRUE(bothInside) << "a reader waited for the other to leave";
}

TEST(SharedState, ChangesFromManyThreadsAreAllKeptAndReadersSeeWholeValues) {
    // Two entries changed together: a reader never sees one without the other.
    SharedState<std::map<int, int>> value;
    constexpr int kWriters = 4;
    constexpr int kChangesPerWriter = 2000;
    std::atomic<bool> torn{false};
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            value.Read([&](const std::map<int, int>& entries) {
                const auto a = entries.find(1);
                const auto b = entries.find(2);
                const int first = a == entries.end() ? 0 : a->second;
                const int second = b == entries.end() ? 0 : b->second;
                if (first != second) torn = true;
                return 0;
            });
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&] {
            for (int i = 0; i < kChangesPerWriter; ++i) {
                value.Change([](std::map<int, int>& entries) {
                    ++entries[1];
                    ++entries[2];
                });
            }
        });
    }
    for (auto& writer : writers) writer.join();
    done = true;
    reader.join();
    EXPECT_FALSE(torn.load());
    EXPECT_EQ(value.Read([](const std::map<int, int>& entries) { return entries.at(1); }),
              kWriters * kChangesPerWriter);
}

TEST(SharedState, ThreadsFirstUsingAFreshValueAtOnceChangeItOneAtATime) {
    constexpr int kThreads = 16;
    constexpr int kChanges = 200;
    SharedState<int> value;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kChanges; ++i) value.Change([](int& count) { count = count + 1; });
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(value.Read([](const int& count) { return count; }), kThreads * kChanges);
}

}  // namespace
}  // namespace corvane::kit
