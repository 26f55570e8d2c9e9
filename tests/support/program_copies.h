// Copies of the running test program as child processes, for tests that
// need many processes at once (writers of one store). A test program that
// uses them links copy_main.cpp (GoogleTest's main, or RunCopy when the
// process is a copy) and defines RunCopy.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vezavodi::test {

struct CopyArguments {
    std::string role;                // what the copy is to do
    int index = 0;                   // which of the copies it is, from 0
    std::vector<std::string> extra;  // the arguments the test gave every copy
};

// Starts `count` copies of this program at once, each with `role`, its index
// and `extra` (texts without quotes), and waits for all of them, at most
// `limit`, ending any still running then: how many exited with 0.
int RunCopies(const std::string& role, int count, const std::vector<std::string>& extra,
              std::chrono::seconds limit);

// What this process is to do when it is one of those copies.
std::optional<CopyArguments> CopyRole(int argc, char** argv);

// The copy's work, defined by the test program: its exit code.
int RunCopy(const CopyArguments& copy);

}  // namespace vezavodi::test
