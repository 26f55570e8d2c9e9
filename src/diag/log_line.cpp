#include "log_line.h"

#include <atomic>
#include <mutex>

#include "platform.h"
#include "profile_switch.h"

namespace vezavodi {
namespace {

enum class SwitchState { Unread, Off, On };

constexpr platform::LogWindowSpec kLogWindow = {"RiZo Log Window", 400, 50, 800, 420};

std::atomic<SwitchState> g_switch{SwitchState::Unread};
std::mutex g_mutex;  // guards the first read of the switch and the window
platform::WindowHandle g_window = nullptr;

SwitchState ReadSwitchOnce() {
    std::lock_guard guard(g_mutex);
    SwitchState state = g_switch.load(std::memory_order_relaxed);
    if (state == SwitchState::Unread) {
        state = IsProfileSwitchOn("ShowLogWindow") ? SwitchState::On : SwitchState::Off;
        g_switch.store(state, std::memory_order_release);
    }
    return state;
}

}  // namespace

void LogLine(const char* line) {
    if (line == nullptr) return;
    SwitchState state = g_switch.load(std::memory_order_acquire);
    if (state == SwitchState::Unread) state = ReadSwitchOnce();
    if (state == SwitchState::Off) return;

    std::lock_guard guard(g_mutex);
    const auto& services = platform::Services();
    if (g_window == nullptr) {
        g_window = services.createLogWindow(kLogWindow);
        if (g_window == nullptr) return;  // the line is lost; the next one tries again
    }
    services.appendLogLine(g_window, line);
}

bool LogIsDroppingLines() { return g_switch.load(std::memory_order_acquire) == SwitchState::Off; }

void ResetLogStateForTesting() {
    std::lock_guard guard(g_mutex);
    g_switch.store(SwitchState::Unread);
    g_window = nullptr;
}

}  // namespace vezavodi
