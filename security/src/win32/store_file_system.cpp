// The store's file operations on Windows: files opened without following a
// reparse point (a link) and judged by what was opened. The folder's access
// is what the user's profile gives it (%LOCALAPPDATA%); it is not checked.
#include "src/store_file_system.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/utf16.h"

namespace corvane::security::detail {
namespace {

// A file handle closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (Valid()) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now: false when the close reports an error.
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != FALSE;
    }

private:
    HANDLE handle_;
};

bool Missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Whether the opened file is a plain file on a disk: no folder, link or device.
bool RegularFile(HANDLE file, ULONGLONG& size) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information)) return false;
    constexpr DWORD kNotPlain =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    size = (static_cast<ULONGLONG>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return (information.dwFileAttributes & kNotPlain) == 0;
}

// Reads the open file, judged `judgedSize` bytes long (ReadBounded).
FileResult ReadUpTo(HANDLE file, std::size_t judgedSize, std::size_t maxSize, std::string& text) {
    const ReadSome readSome = [file](char* into, std::size_t room) -> std::ptrdiff_t {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
        if (!ReadFile(file, into, want, &got, nullptr)) return -1;
        return static_cast<std::ptrdiff_t>(got);
    };
    return ReadBounded(readSome, judgedSize, maxSize, text);
}

bool WriteAll(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        DWORD put = 0;
        if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) || put == 0) {
            return false;
        }
        text.remove_prefix(put);
    }
    return true;
}

}  // namespace

FileResult CheckFolder(const std::string& folder) {
    const DWORD attributes = GetFileAttributesW(base::WideFromUtf8(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return Missing(GetLastError()) ? FileResult::NotFound : FileResult::Failed;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileResult::Ok : FileResult::Unprotected;
}

FileResult MakeFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::u8path(folder), ignored);
    return CheckFolder(folder);
}

FileResult ReadRegularFile(const std::string& path, FileReaders, std::size_t maxSize, std::string& text) {
    const Handle file(CreateFileW(base::WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                  nullptr));
    if (!file.Valid()) return Missing(GetLastError()) ? FileResult::NotFound : FileResult::Failed;
    ULONGLONG size = 0;
    if (!RegularFile(file.get(), size)) return FileResult::Unprotected;
    if (size > maxSize) return FileResult::TooLarge;
    return ReadUpTo(file.get(), static_cast<std::size_t>(size), maxSize, text);
}

FileResult WriteNewFile(const std::string& path, std::string_view text, FileReaders) {
    Handle file(CreateFileW(base::WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return FileResult::Failed;
    const bool written = WriteAll(file.get(), text) && FlushFileBuffers(file.get()) != FALSE;
    return file.Close() && written ? FileResult::Ok : FileResult::Failed;
}

FileResult RenameOver(const std::string& from, const std::string& to) {
    const bool moved = MoveFileExW(base::WideFromUtf8(from).c_str(), base::WideFromUtf8(to).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    return moved ? FileResult::Ok : FileResult::Failed;
}

void RemoveFile(const std::string& path) noexcept {
    DeleteFileW(base::WideFromUtf8(path).c_str());
}

unsigned long CurrentProcessId() {
    return GetCurrentProcessId();
}

bool ReadersTakeTheLock() {
    return true;
}

}  // namespace corvane::security::detail
