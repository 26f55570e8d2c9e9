// One child process of the benchmark: spawned with stdin and stdout on
// /dev/null (stderr stays the benchmark's, for its messages), waited for no
// longer than a limit, its CPU time taken from the kernel's account of it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vezavodi::bench {

struct ChildRun {
    bool succeeded = false;      // exited with code 0 within the limit
    std::string failure;         // what went wrong otherwise
    double cpuMicroseconds = 0;  // the child's user and system time
};

// Runs `program` with `arguments` in this process's environment and waits
// for it at most `limit`; a child still running then is killed and reaped.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds limit);

}  // namespace vezavodi::bench
