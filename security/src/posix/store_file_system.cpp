// The store's file operations on POSIX systems: every file opened without
// following a link and without blocking, and judged by what was opened
// (fstat of the descriptor), never by a second look at the path.
#include "src/store_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace corvane::security::detail {
namespace {

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now: false when the close reports an error (a write that failed late).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

mode_t NewFileMode(FileReaders readers) {
    return readers == FileReaders::OwnerOnly ? 0600 : 0644;
}

// The mode bits that refuse a file: others may write it, or read it too for a private store.
mode_t ForbiddenBits(FileReaders readers) {
    return readers == FileReaders::OwnerOnly ? 077 : 022;
}

bool OwnedByUser(const struct stat& status) {
    return status.st_uid == ::geteuid();
}

FileResult OpenFailure(int error) {
    if (error == ENOENT) return FileResult::NotFound;
    return error == ELOOP ? FileResult::Unprotected : FileResult::Failed;
}

// Reads the open file, judged `judgedSize` bytes long (ReadBounded).
FileResult ReadUpTo(int fd, std::size_t judgedSize, std::size_t maxSize, std::string& text) {
    const ReadSome readSome = [fd](char* into, std::size_t room) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t got = ::read(fd, into, room);
            if (got >= 0 || errno != EINTR) return got;
        }
    };
    return ReadBounded(readSome, judgedSize, maxSize, text);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Makes a rename in `folder` last; where the system cannot, the rename stands anyway.
void SyncFolder(const std::string& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

FileResult CheckFolder(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return errno == ENOENT ? FileResult::NotFound : FileResult::Failed;
    if (!S_ISDIR(status.st_mode) || !OwnedByUser(status) || (status.st_mode & 022) != 0) {
        return FileResult::Unprotected;
    }
    return FileResult::Ok;
}

FileResult MakeFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return FileResult::Failed;
    return CheckFolder(folder);
}

FileResult ReadRegularFile(const std::string& path, FileReaders readers, std::size_t maxSize,
                           std::string& text) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return OpenFailure(errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return FileResult::Failed;
    if (!S_ISREG(status.st_mode) || !OwnedByUser(status) || (status.st_mode & ForbiddenBits(readers)) != 0) {
        return FileResult::Unprotected;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxSize) return FileResult::TooLarge;
    return ReadUpTo(fd.get(), static_cast<std::size_t>(status.st_size), maxSize, text);
}

FileResult WriteNewFile(const std::string& path, std::string_view text, FileReaders readers) {
    Descriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFileMode(readers)));
    if (fd.get() < 0) return FileResult::Failed;
    const bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    return fd.Close() && written ? FileResult::Ok : FileResult::Failed;
}

FileResult RenameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return FileResult::Failed;
    SyncFolder(FolderOf(to));
    return FileResult::Ok;
}

void RemoveFile(const std::string& path) noexcept {
    ::unlink(path.c_str());
}

unsigned long CurrentProcessId() {
    return static_cast<unsigned long>(::getpid());
}

bool ReadersTakeTheLock() {
    return false;
}

}  // namespace corvane::security::detail
