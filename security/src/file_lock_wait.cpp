#include <algorithm>
#include <thread>

#include "src/file_lock.h"

namespace corvane::security::detail {
namespace {

constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{32};

}  // namespace

FileLock::~FileLock() {
    if (handle_ != -1) CloseLockFile(handle_);
}

// Tries again after pauses that grow to kLongestPause: a holder keeps the
// lock for one read and one write of a small file.
FileResult FileLock::Take(const std::string& path, LockMode mode, std::chrono::milliseconds patience) {
    if (handle_ != -1) return FileResult::Failed;
    std::intptr_t handle = -1;
    if (const FileResult opened = OpenLockFile(path, handle); opened != FileResult::Ok) return opened;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::chrono::milliseconds pause = kFirstPause;
    for (;;) {
        const LockAttempt attempt = TryLock(handle, mode);
        if (attempt == LockAttempt::Taken) {
            handle_ = handle;
            return FileResult::Ok;
        }
        if (attempt == LockAttempt::Failed || std::chrono::steady_clock::now() >= deadline) {
            CloseLockFile(handle);
            return attempt == LockAttempt::Failed ? FileResult::Failed : FileResult::Busy;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

}  // namespace corvane::security::detail
