// No exception crosses the C boundary: what escapes an entry point's body
// becomes its family's code.
#include "library_kit/entry_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace corvane::kit {
namespace {

// Throws from bodies run under Guarded and GuardedColor and checks the code that comes back.
// Running out of memory has its own code in each family, and whatever else is thrown, even a plain
// int, shares a second one.
TEST(EntryGuard, EscapingExceptionsBecomeTheFamilysCodes) {
    const auto outOfMemory = []() -> int32_t { throw std::bad_alloc(); };
    const auto failure = []() -> int32_t { throw std::runtime_error("lost"); };
    const auto anything = []() -> int32_t { throw 42; };

    EXPECT_EQ(Guarded(outOfMemory), -31);
    EXPECT_EQ(Guarded(failure), -3);
    EXPECT_EQ(Guarded(anything), -3);
    EXPECT_EQ(GuardedColor(outOfMemory), 6);
    EXPECT_EQ(GuardedColor(failure), 9);
    EXPECT_EQ(GuardedColor(anything), 9);
    EXPECT_EQ(Guarded([] { return -12; }), -12) << "a body's own result passes through";
}

// Counts the live holders: a body that returns 1 ran while its holder existed, and 0 afterwards
// shows it was destroyed.
int held = 0;
struct CountedWhileHeld {
    CountedWhileHeld() { ++held; }
    ~CountedWhileHeld() { --held; }
};
// Throws before the body can run, so the guard must construct the holder where it also catches.
struct FailingToHold {
    FailingToHold() { throw std::bad_alloc(); }
};

TEST(EntryGuard, WhatTheLibraryHoldsLivesWhileTheBodyRunsAndFailsInsideTheGuard) {
    EXPECT_EQ(Guarded<CountedWhileHeld>([] { return held; }), 1);
    EXPECT_EQ(GuardedColor<CountedWhileHeld>([] { return held; }), 1);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(Guarded<FailingToHold>([] { return 0; }), -31);
    EXPECT_EQ(GuardedColor<FailingToHold>([] { return 0; }), 6);
}

}  // namespace
}  // namespace corvane::kit
