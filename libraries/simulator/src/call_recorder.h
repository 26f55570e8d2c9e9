// What the simulator records of the calls it is made and the results tests
// script for them. Every thread records through it: its lock is held only
// while the log or a script list is read or changed, and a call is answered
// without it while recording is off and nothing is scripted.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace corvanesim {

struct ScriptedResult {
    std::string entryPoint;
    std::optional<std::string> match;
    int32_t result;
    int32_t remaining;  // < 0: forever
};

// A scripted success of an entry point that hands out a string.
struct ScriptedOutput {
    std::string entryPoint;
    std::optional<std::string> match;
    std::optional<std::string> text;  // nullopt: a null string
    int32_t length;
    int32_t remaining;  // < 0: forever
};

// Recorded calls kept at most: a long run with recording on keeps the newest
// ones and its memory stays bounded.
inline constexpr std::size_t kMaxRecordedCalls = 16384;

class CallRecorder {
public:
    bool Recording() const { return recording_.load(std::memory_order_relaxed); }
    void SetRecording(bool on) { recording_.store(on, std::memory_order_relaxed); }

    // Records the call and tells whether a script answers it instead.
    std::optional<int32_t> RecordCall(const char* entryPoint, const char* match,
                                      const std::vector<std::string>& arguments);
    // The scripted result that answers this call, if any; counts the call
    // against the script.
    std::optional<int32_t> TakeScriptedResult(const char* entryPoint, const char* match);
    // The scripted output that answers this call of `entryPoint` (whose
    // string argument is `match`), if any; counts the call against the script.
    std::optional<ScriptedOutput> TakeScriptedOutput(const char* entryPoint, const char* match);

    void AddScript(ScriptedResult script);
    void AddOutput(ScriptedOutput output);

    std::size_t CallCount() const;
    // The call recorded at `index`, or nullopt.
    std::optional<std::string> Call(std::size_t index) const;
    void ClearCalls();
    // No calls, no scripts, recording on.
    void Reset();

private:
    std::optional<int32_t> TakeScriptedResultLocked(const char* entryPoint, const char* match);

    mutable std::mutex mutex_;       // over calls_, scripts_ and outputs_
    std::deque<std::string> calls_;  // the newest kMaxRecordedCalls
    std::vector<ScriptedResult> scripts_;
    std::vector<ScriptedOutput> outputs_;
    // Changed under mutex_, read without it: a call finds nothing scripted
    // without taking the lock.
    std::atomic<std::size_t> scriptCount_{0};
    std::atomic<std::size_t> outputCount_{0};
    std::atomic<bool> recording_{true};
};

std::string FormatArgument(const char* text);
std::string FormatArgument(const void* pointer);
template <typename T>
std::enable_if_t<std::is_integral_v<T>, std::string> FormatArgument(T value) {
    return std::to_string(value);
}

}  // namespace corvanesim
