// The store's lock on Windows: LockFileEx on the first byte of a lock file.
#include "src/file_lock.h"

#include <windows.h>

#include "base/utf16.h"

namespace corvane::security::detail {
namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

FileResult OpenLockFile(const std::string& path, std::intptr_t& handle) {
    const HANDLE file = CreateFileW(base::WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileResult::Failed;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return FileResult::Unprotected;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
    return FileResult::Ok;
}

LockAttempt TryLock(std::intptr_t handle, LockMode mode) {
    OVERLAPPED start{};
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(AsHandle(handle), flags, 0, 1, 0, &start)) return LockAttempt::Taken;
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockAttempt::Held
                                                                      : LockAttempt::Failed;
}

void CloseLockFile(std::intptr_t handle) noexcept {
    OVERLAPPED start{};
    UnlockFileEx(AsHandle(handle), 0, 1, 0, &start);
    CloseHandle(AsHandle(handle));
}

}  // namespace corvane::security::detail
