// The thread that talks to the printer. It owns the VEZAVODI handle: the
// connection is made, used and closed on this thread only. Each request's
// outcome is posted to the window as kOutcomeMessage with an owned Outcome*
// in lParam; the window takes it over (TakeOutcome) or, when posting fails,
// the worker deletes it.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "printer_reading.h"

namespace vezavodi::panel {

inline constexpr UINT kOutcomeMessage = WM_APP + 1;

// The Outcome a kOutcomeMessage carries, now owned by the caller.
inline std::unique_ptr<Outcome> TakeOutcome(LPARAM lParam) {
    return std::unique_ptr<Outcome>(reinterpret_cast<Outcome*>(lParam));
}

class Worker {
public:
    Worker(tools::ConnectionOptions options, HWND window);
    // Finishes the request under way, drops the rest, closes the connection.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void RequestReading();
    void RequestChanges(std::vector<ColorChange> changes);

private:
    struct ReadRequest {};
    using Request = std::variant<ReadRequest, std::vector<ColorChange>>;

    void Enqueue(Request request);
    void Run();
    std::unique_ptr<Outcome> Serve(const Request& request);
    // Connects unless connected; a failure is recorded in `reading`.
    bool EnsureConnected(PrinterReading& reading);
    void Post(std::unique_ptr<Outcome> outcome);

    const tools::ConnectionOptions options_;
    // Read once: main sets the call limit (--timeout) before the window exists.
    const tools::HintContext hints_;
    const HWND window_;
    std::unique_ptr<tools::Connection> connection_;  // the worker thread's only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts when everything above is ready
};

}  // namespace vezavodi::panel
