// Drives a running vezavodi-panel from another process, as a person or an
// accessibility tool would: starts it, finds its window, reads its controls
// back through Win32 (list views through memory in the panel's process),
// and closes it. Every wait is bounded by a deadline.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace panel_test {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kPatience{60};

// Polls `done` until it holds or `patience` has passed; returns its last value.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience);

class PanelProcess {
public:
    // Starts the panel beside the test program with `arguments`; it inherits
    // this process's environment.
    explicit PanelProcess(const std::vector<std::string>& arguments);
    // Ends the panel when it is still running.
    ~PanelProcess();
    PanelProcess(const PanelProcess&) = delete;
    PanelProcess& operator=(const PanelProcess&) = delete;

    // The panel's top-level window; null until it exists.
    HWND window();
    // Waits for the window and for its first outcome (the status line is
    // neither empty nor busy). False on timeout.
    bool WaitUntilRead();
    // Waits until the status line starts with `prefix`.
    bool WaitForStatus(const std::string& prefix);
    // Asks the window to close and waits for the process to end; its exit code.
    DWORD Close();

    HWND Control(int id);  // a control of the window or of one of its pages
    std::string Status();  // the status line
    // Rows of a report list view, each with `columns` texts.
    std::vector<std::vector<std::string>> ListRows(HWND list, int columns);
    // The width in pixels a list view draws `text` in with its font.
    int ListTextWidth(HWND list, const std::string& text);

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The widths of a list view's first `columns` columns.
std::vector<int> ColumnWidths(HWND list, int columns);

// Texts of controls, as UTF-8.
std::string WindowText(HWND window);
std::vector<std::string> ComboItems(HWND combo);
std::string ComboSelection(HWND combo);

}  // namespace panel_test
