// The store's lock on POSIX systems: flock on a lock file of the user's own.
#include "src/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace corvane::security::detail {

FileResult OpenLockFile(const std::string& path, std::intptr_t& handle) {
    // O_NOFOLLOW makes open fail with ELOOP when the path ends in a link, hence Unprotected below.
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and, with it, the
    // lock.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return errno == ELOOP ? FileResult::Unprotected : FileResult::Failed;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return FileResult::Failed;
    }
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return FileResult::Unprotected;
    }
    handle = fd;
    return FileResult::Ok;
}

LockAttempt TryLock(std::intptr_t handle, LockMode mode) {
    // LOCK_NB makes flock return at once; FileLock::Take does the waiting.
    const int operation = (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    if (::flock(static_cast<int>(handle), operation) == 0) return LockAttempt::Taken;
    // An interrupted call counts as Held, so Take tries again until its deadline.
    return errno == EWOULDBLOCK || errno == EINTR ? LockAttempt::Held : LockAttempt::Failed;
}

// Closing the last descriptor of the open file also releases its flock.
void CloseLockFile(std::intptr_t handle) noexcept {
    ::close(static_cast<int>(handle));
}

}  // namespace corvane::security::detail
