#include "src/call_recorder.h"

#include <cstdio>
#include <cstring>

namespace corvanesim {
namespace {

template <typename Script>
bool Answers(const Script& script, const char* entryPoint, const char* match) {
    if (script.entryPoint != entryPoint) return false;
    return !script.match || (match != nullptr && *script.match == match);
}

}  // namespace

std::optional<int32_t> CallRecorder::RecordCall(const char* entryPoint, const char* match,
                                                const std::vector<std::string>& arguments) {
    std::string line = std::string(entryPoint) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        line += (i ? ", " : "") + arguments[i];
    }
    line += ")";
    const std::lock_guard<std::mutex> lock(mutex_);
    if (calls_.size() == kMaxRecordedCalls) calls_.pop_front();
    calls_.push_back(std::move(line));
    return TakeScriptedResultLocked(entryPoint, match);
}

std::optional<int32_t> CallRecorder::TakeScriptedResult(const char* entryPoint, const char* match) {
    if (scriptCount_.load(std::memory_order_acquire) == 0) return std::nullopt;
    const std::lock_guard<std::mutex> lock(mutex_);
    return TakeScriptedResultLocked(entryPoint, match);
}

std::optional<int32_t> CallRecorder::TakeScriptedResultLocked(const char* entryPoint, const char* match) {
    for (auto script = scripts_.begin(); script != scripts_.end(); ++script) {
        if (!Answers(*script, entryPoint, match)) continue;
        const int32_t result = script->result;
        if (script->remaining > 0 && --script->remaining == 0) {
            scripts_.erase(script);
            scriptCount_.store(scripts_.size(), std::memory_order_release);
        }
        return result;
    }
    return std::nullopt;
}

std::optional<ScriptedOutput> CallRecorder::TakeScriptedOutput(const char* entryPoint, const char* match) {
    if (outputCount_.load(std::memory_order_acquire) == 0) return std::nullopt;
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto output = outputs_.begin(); output != outputs_.end(); ++output) {
        if (!Answers(*output, entryPoint, match)) continue;
        ScriptedOutput taken = *output;
        if (output->remaining > 0 && --output->remaining == 0) {
            outputs_.erase(output);
            outputCount_.store(outputs_.size(), std::memory_order_release);
        }
        return taken;
    }
    return std::nullopt;
}

void CallRecorder::AddScript(ScriptedResult script) {
    const std::lock_guard<std::mutex> lock(mutex_);
    scripts_.push_back(std::move(script));
    scriptCount_.store(scripts_.size(), std::memory_order_release);
}

void CallRecorder::AddOutput(ScriptedOutput output) {
    const std::lock_guard<std::mutex> lock(mutex_);
    outputs_.push_back(std::move(output));
    outputCount_.store(outputs_.size(), std::memory_order_release);
}

std::size_t CallRecorder::CallCount() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

std::optional<std::string> CallRecorder::Call(std::size_t index) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (index >= calls_.size()) return std::nullopt;
    return calls_[index];
}

void CallRecorder::ClearCalls() {
    const std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void CallRecorder::Reset() {
    const std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    scripts_.clear();
    outputs_.clear();
    scriptCount_.store(0, std::memory_order_release);
    outputCount_.store(0, std::memory_order_release);
    recording_.store(true, std::memory_order_relaxed);
}

std::string FormatArgument(const char* text) {
    if (text == nullptr) return "null";
    constexpr std::size_t kShown = 200;
    const std::size_t length = strnlen(text, kShown + 1);
    std::string quoted = "\"" + std::string(text, length > kShown ? kShown : length) + "\"";
    return length > kShown ? quoted + "..." : quoted;
}

std::string FormatArgument(const void* pointer) {
    if (pointer == nullptr) return "null";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "@%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
    return buffer;
}

}  // namespace corvanesim
