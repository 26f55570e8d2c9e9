/*
 * Runs requests one at a time on its own thread and posts each outcome to the window. The mutex
 * guards the queue and stopping_; the connection needs no lock because only Run and what it calls
 * touch it.
 */
#include "worker.h"

#include <exception>

#include "common/query_failure.h"

namespace vezavodi::panel {

Worker::Worker(tools::ConnectionOptions options, HWND window)
    : options_(std::move(options)),
      hints_(tools::HintContextFor(options_)),
      window_(window),
      thread_([this] { Run(); }) {}

// stopping_ is set under the lock so that the waiting thread cannot miss it between its check and
// its sleep.
Worker::~Worker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        requests_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void Worker::RequestReading() {
    Enqueue(ReadRequest{});
}

void Worker::RequestChanges(std::vector<ColorChange> changes) {
    Enqueue(std::move(changes));
}

void Worker::Enqueue(Request request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(request));
    }
    wake_.notify_one();
}

void Worker::Run() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            // Checked before the queue, so stopping wins over waiting requests.
            if (stopping_) break;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // Served outside the lock, so the window can queue a request without waiting for the
        // printer.
        Post(Serve(request));
    }
    connection_.reset();  // disconnects on the thread that connected
}

bool Worker::EnsureConnected(PrinterReading& reading) {
    if (connection_) return true;
    try {
        connection_ = std::make_unique<tools::Connection>(options_);
        return true;
    } catch (const tools::QueryFailure& failure) {
        reading.failures.push_back({failure.what(), failure.result(), failure.stage()});
    } catch (const std::exception& error) {
        reading.failures.push_back(
            {std::string("connecting: ") + error.what(), 0, tools::FailureStage::kNoServer});
    }
    return false;
}

std::unique_ptr<Outcome> Worker::Serve(const Request& request) {
    auto outcome = std::make_unique<Outcome>();
    outcome->hints = hints_;
    if (!EnsureConnected(outcome->reading)) return outcome;
    if (const auto* changes = std::get_if<std::vector<ColorChange>>(&request)) {
        outcome->applied = true;
        outcome->applyFailure = ApplyColorChanges(*connection_, *changes);
    }
    // Read again even when a change failed, so the pages show what the printer now holds.
    outcome->reading = ReadPrinter(*connection_);
    // After any failure the next request starts from a fresh connection.
    if (!outcome->reading.failures.empty() || outcome->applyFailure) connection_.reset();
    return outcome;
}

void Worker::Post(std::unique_ptr<Outcome> outcome) {
    // Released only once posted. The window may already have deleted the outcome by then, which
    // does no harm, since release only forgets the pointer.
    if (PostMessageA(window_, kOutcomeMessage, 0, reinterpret_cast<LPARAM>(outcome.get()))) outcome.release();
}

}  // namespace vezavodi::panel
