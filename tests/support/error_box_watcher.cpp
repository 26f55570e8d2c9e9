/*
 * Watches for one error box from construction until Finish, which the destructor also calls. On
 * Windows a thread polls for the dialog, stores its text and icon state, then dismisses it;
 * elsewhere stderr is captured and searched for the box's line. Create the watcher before the call
 * that shows the box.
 */
#include "error_box_watcher.h"

#include <gtest/gtest.h>

#include <chrono>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vezavodi::test {

#if defined(_WIN32)

ErrorBoxWatcher::ErrorBoxWatcher(std::string caption) : caption_(std::move(caption)) {
    thread_ = std::thread([this] {
        // The time limit ends the thread even if no box appears and Finish is not called.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            HWND dialog = FindWindowA("#32770", caption_.c_str());
            if (dialog != nullptr) {
                char text[512] = {};
                GetDlgItemTextA(dialog, 0xFFFF, text, sizeof text);
                text_ = text;
                HWND icon = nullptr;
                for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                    // Only a child that holds an icon answers with a non-zero handle.
                    if (SendMessageA(child, STM_GETICON, 0, 0) != 0) icon = child;
                }
                errorIcon_ = icon != nullptr && reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)) ==
                                                    LoadIcon(nullptr, IDI_ERROR);
                // Text and icon are read before this click, since it closes the dialog and lets
                // the blocked caller continue.
                SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
                return;
            }
            Sleep(20);
        }
    });
}

std::string ErrorBoxWatcher::Finish() {
    if (!finished_) {
        stop_ = true;
        // The thread writes text_ and errorIcon_ without a lock; they may be read only after this
        // join. finished_ keeps a second call from joining again.
        thread_.join();
        finished_ = true;
    }
    return text_;
}

#else

ErrorBoxWatcher::ErrorBoxWatcher(std::string caption) : caption_(std::move(caption)) {
    ::testing::internal::CaptureStderr();
}

// The box's line reads "[caption] text".
std::string ErrorBoxWatcher::Finish() {
    // The captured stderr can be fetched only once, so later calls return the stored text.
    if (!finished_) {
        finished_ = true;
        const std::string captured = ::testing::internal::GetCapturedStderr();
        const std::string prefix = "[" + caption_ + "] ";
        const auto start = captured.find(prefix);
        if (start != std::string::npos) {
            const auto end = captured.find('\n', start);
            // For "[Cap] Hello\n" the prefix is 6 long and the newline is at 11, leaving 5
            // characters. Without a newline the length is huge and substr stops at the end.
            text_ = captured.substr(start + prefix.size(), end - start - prefix.size());
        }
    }
    return text_;
}

#endif

ErrorBoxWatcher::~ErrorBoxWatcher() { Finish(); }

}  // namespace vezavodi::test
