// The registry behind corvane_free: what it hands out comes back once, and
// anything else is refused and counted without being freed, whatever threads
// hand out and give back at once.
#include "library_kit/handed_out_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace corvane::kit {
namespace {

// Exercises HandedOutMemory as the owner of each block it gives out. String and StringList add
// blocks, Release takes one back and answers 0, or answers -1 and raises the error count when the
// pointer is not held. LiveCount and FreeErrors let the tests check both sides after each
// sequence. The last test repeats this from eight threads sharing one registry.
TEST(HandedOutMemory, HandsOutTerminatedCopiesThatComeBackOnce) {
    HandedOutMemory memory;
    char* text = memory.String("Tray 1");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Tray 1");
    char* empty = memory.String("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(memory.LiveCount(), 2u);

    EXPECT_EQ(memory.Release(text), 0);
    EXPECT_EQ(memory.Release(empty), 0);
    EXPECT_EQ(memory.Release(nullptr), 0) << "null is nothing to give back, and no error";
    EXPECT_EQ(memory.LiveCount(), 0u);
    EXPECT_EQ(memory.FreeErrors(), 0);
}

TEST(HandedOutMemory, RefusesAndCountsWhatItDoesNotHold) {
    HandedOutMemory memory;
    HandedOutMemory other;
    char local[8] = "stack";
    void* foreignHeap = std::malloc(16);
    char* twice = memory.String("twice");
    ASSERT_EQ(memory.Release(twice), 0);
    char* elsewhere = other.String("other library");
    char* held = memory.String("held");

    struct Case {
        const char* what;
        void* pointer;
    };
    // None of these may be freed: the registry has to recognise the exact start of a block it
    // holds now, so even one byte into a live block is refused.
    const Case cases[] = {
        {"released already", twice},
        {"a caller's stack", local},
        {"a caller's heap", foreignHeap},
        {"another registry's block", elsewhere},
        {"inside a block handed out", held + 1},
    };
    int32_t errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(memory.Release(c.pointer), -1);
        // The count climbs by one per row, from 1 to 5.
        EXPECT_EQ(memory.FreeErrors(), ++errors);
    }
    EXPECT_STREQ(local, "stack") << "refused memory is left alone";
    EXPECT_STREQ(elsewhere, "other library");
    // Only "held" remains, so the refused pointer into it did not release it.
    EXPECT_EQ(memory.LiveCount(), 1u);
    EXPECT_EQ(memory.Release(held), 0);
    EXPECT_EQ(other.Release(elsewhere), 0);
    std::free(foreignHeap);

    memory.ForgetFreeErrors();
    EXPECT_EQ(memory.FreeErrors(), 0);
}

TEST(HandedOutMemory, StringListHandsOutEveryEntryOnItsOwn) {
    HandedOutMemory memory;
    // A missing entry becomes a null pointer in the array and takes no block of its own.
    char** list = memory.StringList(std::vector<std::optional<std::string>>{"A4", std::nullopt, ""});
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list[0], "A4");
    EXPECT_EQ(list[1], nullptr);
    EXPECT_STREQ(list[2], "");
    EXPECT_EQ(memory.LiveCount(), 3u) << "the array and two strings";
    // The entries go first, since reading list[i] needs the array to be still there. The null
    // entry answers 0 as well.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(memory.Release(list[i]), 0);
    EXPECT_EQ(memory.Release(list), 0);

    char** none = memory.StringList(std::vector<std::string>{});
    ASSERT_NE(none, nullptr) << "an empty list is still an array to give back";
    EXPECT_EQ(memory.Release(none), 0);
    EXPECT_EQ(memory.LiveCount(), 0u);
    EXPECT_EQ(memory.FreeErrors(), 0);
}

TEST(HandedOutMemory, ThreadsHandOutAndGiveBackAtOnceAndEachBlockComesBackOnce) {
    HandedOutMemory memory;
    constexpr int kThreads = 8;
    constexpr int kBlocksPerThread = 500;
    // Every thread gives back its own blocks, then tries every block of the
    // thread before it again: each of those second tries must be refused.
    std::vector<std::vector<char*>> blocks(kThreads);
    // Sized before the threads start, so each thread writes only within its own vector.
    for (auto& own : blocks) own.resize(kBlocksPerThread);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (char*& block : blocks[t]) block = memory.String("tray");
            for (char* block : blocks[t]) EXPECT_EQ(memory.Release(block), 0);
        });
    }
    // All blocks must be back before the second round, or a release there could succeed.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(memory.LiveCount(), 0u);
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The index wraps, so thread 7 takes the blocks of thread 0 and each set is tried by
            // exactly one thread. That makes 8 * 500 = 4000 refusals.
            for (char* block : blocks[(t + 1) % kThreads]) EXPECT_EQ(memory.Release(block), -1);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(memory.FreeErrors(), kThreads * kBlocksPerThread) << "every refusal counted once";
}

}  // namespace
}  // namespace corvane::kit
