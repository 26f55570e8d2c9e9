// Captures what the library writes to the debugger output: on Windows through
// the exception OutputDebugStringA raises, elsewhere through the file that
// VEZAVODI_DEBUG_OUTPUT names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vezavodi::test {

class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    // Everything written since construction, one entry per write.
    std::vector<std::string> Lines() const;

private:
    void* handler_ = nullptr;
    std::string file_;
    std::uintmax_t start_ = 0;
};

}  // namespace vezavodi::test
