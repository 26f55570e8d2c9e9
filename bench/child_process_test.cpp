// The child runs the "ChildProcess" rows rest on: success only for exit
// code 0, a failure for any other end, a child past its limit killed and
// reaped at once, and its CPU time taken from its resource usage.
#include "child_process.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vezavodi::bench {
namespace {

using namespace std::chrono_literals;

struct ChildCase {
    const char* script;
    bool succeeds;
    const char* failure;
};

TEST(RunChild, TellsHowTheChildEnded) {
    const ChildCase cases[] = {
        {"exit 0", true, ""},
        {"exit 3", false, "exited with code 3"},
        {"kill -SEGV $$", false, "killed by Segmentation fault"},
        {"read line; echo \"$line\"", true, ""},  // stdin is /dev/null: read ends at once
    };
    for (const ChildCase& child : cases) {
        const ChildRun run = RunChild("/bin/sh", {"-c", child.script}, 10s);
        EXPECT_EQ(run.succeeded, child.succeeds) << child.script;
        EXPECT_EQ(run.failure, child.failure) << child.script;
    }
}

TEST(RunChild, KillsAChildPastItsLimit) {
    const auto start = std::chrono::steady_clock::now();
    const ChildRun run = RunChild("/bin/sleep", {"30"}, 200ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(run.failure, "still running after 200 ms: killed");
}

TEST(RunChild, ReportsAProgramThatCannotStart) {
    const ChildRun run = RunChild("/nonexistent/program", {}, 10s);
    EXPECT_FALSE(run.succeeded);
    EXPECT_NE(run.failure.find("/nonexistent/program"), std::string::npos) << run.failure;
}

TEST(RunChild, CountsTheChildsCpuTime) {
    const ChildRun run =
        RunChild("/bin/sh", {"-c", "i=0; while [ $i -lt 200000 ]; do i=$((i+1)); done"}, 60s);
    EXPECT_TRUE(run.succeeded) << run.failure;
    EXPECT_GT(run.cpuMicroseconds, 10000);
}

}  // namespace
}  // namespace vezavodi::bench
