// One writer at a time across processes: a lock on a lock file (flock on
// POSIX, LockFileEx on Windows), held from Take until the object goes. The
// lock file is never removed, so every process locks the same file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "security/store_file.h"

namespace corvane::security::detail {

enum class LockMode { Shared, Exclusive };

class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Takes the lock of `path` (the file created when missing; refused unless
    // it is a regular file of the user's own), waiting at most `patience` for
    // another holder: Ok, Busy, Unprotected or Failed.
    FileResult Take(const std::string& path, LockMode mode, std::chrono::milliseconds patience);

private:
    std::intptr_t handle_ = -1;
};

// The platform's part (posix/file_lock.cpp, win32/file_lock.cpp).
enum class LockAttempt { Taken, Held, Failed };

// Opens (creating) the lock file `path` into `handle`.
FileResult OpenLockFile(const std::string& path, std::intptr_t& handle);
// One try at the lock, without waiting.
LockAttempt TryLock(std::intptr_t handle, LockMode mode);
// Releases the lock and closes the file.
void CloseLockFile(std::intptr_t handle) noexcept;

}  // namespace corvane::security::detail
