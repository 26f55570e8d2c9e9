#include "diag/log_line.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "core/profile_switch.h"
#include "platform/platform.h"

namespace vezavodi {
namespace {

enum class SwitchState { Unread, Off, On };

constexpr platform::LogWindowLayout kLogWindow = {"RiZo Log Window", 400, 50, 800, 420};

// The mutex guards only the first read of the switch and the creation of the
// window. Appending happens outside it: on Windows, appending waits until the
// window's own thread has added the block, and no lock need be held for that.
std::mutex g_mutex;
std::atomic<SwitchState> g_switch{SwitchState::Unread};
std::atomic<platform::WindowHandle> g_window{nullptr};

SwitchState ReadSwitchOnce() {
    std::lock_guard guard(g_mutex);
    SwitchState state = g_switch.load(std::memory_order_relaxed);
    if (state == SwitchState::Unread) {
        state = IsProfileSwitchOn("ShowLogWindow") ? SwitchState::On : SwitchState::Off;
        g_switch.store(state, std::memory_order_release);
    }
    return state;
}

// The window, created at the first call that finds none; null when creation
// failed (the next line tries again).
platform::WindowHandle WindowCreatedOnce() {
    std::lock_guard guard(g_mutex);
    platform::WindowHandle window = g_window.load(std::memory_order_relaxed);
    if (window == nullptr) {
        window = platform::Services().createLogWindow(kLogWindow);
        g_window.store(window, std::memory_order_release);
    }
    return window;
}

}  // namespace

void LogLine(const char* line) {
    LogLines(&line, 1);
}

void LogLines(const char* const* lines, std::size_t count) {
    if (lines == nullptr ||
        std::none_of(lines, lines + count, [](const char* line) { return line != nullptr; })) {
        return;
    }
    SwitchState state = g_switch.load(std::memory_order_acquire);
    if (state == SwitchState::Unread) state = ReadSwitchOnce();
    if (state == SwitchState::Off) return;

    platform::WindowHandle window = g_window.load(std::memory_order_acquire);
    if (window == nullptr) window = WindowCreatedOnce();
    if (window == nullptr) return;  // the lines are lost
    platform::Services().appendLogLines(window, lines, count);
}

bool LogIsDroppingLines() {
    return g_switch.load(std::memory_order_acquire) == SwitchState::Off;
}

platform::WindowHandle LogWindowForTesting() {
    return g_window.load(std::memory_order_acquire);
}

void ResetLogStateForTesting() {
    std::lock_guard guard(g_mutex);
    g_switch.store(SwitchState::Unread);
    g_window.store(nullptr);
}

}  // namespace vezavodi
