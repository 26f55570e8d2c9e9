// vezavodi-query --timeout against a printer that never answers: the call
// limit it sets ends the wait with the time-out's exit code and hint, and
// no progress line reaches a standard error that is not a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "loopback_server.h"

namespace {

using ippbridge::net::testing::LoopbackServer;
using ippbridge::net::testing::ScriptedReply;

struct ToolRun {
    int exitCode = -1;
    std::string output;  // standard output and error
};

ToolRun RunTool(const std::string& arguments) {
    std::string command = "\"" VEZAVODI_QUERY_PROGRAM "\" " + arguments + " 2>&1";
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd /c drops the outer quotes
    FILE* pipe = _popen(command.c_str(), "r");
#else
    FILE* pipe = popen(command.c_str(), "r");
#endif
    ToolRun run;
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
#if defined(_WIN32)
    run.exitCode = _pclose(pipe);
#else
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return run;
}

TEST(TimeoutOption, SilentPrinterEndsWithTheTimeoutAndItsLimit) {
    const auto printer = LoopbackServer::Start(false, [](const auto&) {
        ScriptedReply reply;
        reply.neverAnswer = true;
        return reply;
    });
    ASSERT_NE(printer, nullptr);
    const std::string address = "127.0.0.1:" + std::to_string(printer->Port());
    const ToolRun run = RunTool("--timeout 1 --ipp " + address + " features");
    EXPECT_EQ(run.exitCode, 7) << run.output;
    EXPECT_NE(run.output.find("CORVANE_RESULT_TIMEOUT"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no answer within 1 s: allow more time with --timeout SECONDS"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("waiting for"), std::string::npos) << run.output;
}

TEST(TimeoutOption, RefusedOutsideItsBounds) {
    for (const char* seconds : {"0", "601", "soon"}) {
        const ToolRun run = RunTool(std::string("--timeout ") + seconds);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("--timeout: whole seconds from 1 to 600"), std::string::npos) << run.output;
    }
}

}  // namespace
