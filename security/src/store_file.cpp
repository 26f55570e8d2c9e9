#include "security/store_file.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "security/crypto.h"
#include "security/secret.h"
#include "src/file_lock.h"
#include "src/store_file_system.h"

namespace corvane::security {
namespace {

namespace fs = std::filesystem;

// How long a change or a read waits for another writer to finish.
constexpr std::chrono::milliseconds kLockPatience{5000};

// Wipes a text when it goes, whatever way the function ends.
struct WipedText {
    std::string text;
    WipedText() = default;
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    ~WipedText() { WipeBytes(text); }
};

std::string Join(const std::string& folder, const std::string& name) {
    return (fs::u8path(folder) / fs::u8path(name)).u8string();
}

// The lock file of the store `name`.
std::string LockPath(const std::string& folder, const std::string& name) {
    return Join(folder, "." + name + ".lock");
}

// The start of every temporary name of the store `name`.
std::string TemporaryPrefix(const std::string& name) {
    return "." + name + ".new-";
}

// A temporary name no other writer uses: this process, a counter and random
// bytes (the file is created exclusively besides).
std::string TemporaryName(const std::string& name) {
    static std::atomic<unsigned long> counter{0};
    std::string tag = std::to_string(detail::CurrentProcessId()) + "-" + std::to_string(counter++);
    if (const auto random = RandomBytes(8)) tag += "-" + Hex(*random);
    return TemporaryPrefix(name) + tag;
}

// Removes what a writer killed during its change left behind. Called under
// the store's lock, when no other writer has a temporary file open.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = TemporaryPrefix(name);
    std::error_code error;
    for (fs::directory_iterator entry(fs::u8path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string file = entry->path().filename().u8string();
        if (file.compare(0, prefix.size(), prefix) == 0) detail::RemoveFile(entry->path().u8string());
    }
}

}  // namespace

std::string_view FileResultText(FileResult result) {
    switch (result) {
        case FileResult::Ok:
            return "ok";
        case FileResult::NotFound:
            return "nothing stored yet";
        case FileResult::Unprotected:
            return "not a regular file of the user's own, or others may write it or its folder";
        case FileResult::TooLarge:
            return "over its size limit of 1 MiB (left as it is)";
        case FileResult::Damaged:
            return "damaged: it holds a line that is not an entry (left as it is)";
        case FileResult::Busy:
            return "another program kept it locked";
        case FileResult::Failed:
            return "could not be read or written";
    }
    return "unknown";
}

StoreFile::StoreFile(std::string folder, std::string name, FileReaders readers, std::size_t maxSize)
    : folder_(std::move(folder)), name_(std::move(name)), readers_(readers), maxSize_(maxSize) {}

std::string StoreFile::Path() const {
    return Join(folder_, name_);
}

FileResult StoreFile::Read(std::string& text) const {
    if (folder_.empty()) return FileResult::Failed;
    if (const FileResult folder = detail::CheckFolder(folder_); folder != FileResult::Ok) return folder;
    detail::FileLock lock;
    if (detail::ReadersTakeTheLock()) {
        const FileResult locked =
            lock.Take(LockPath(folder_, name_), detail::LockMode::Shared, kLockPatience);
        if (locked != FileResult::Ok) return locked;
    }
    return detail::ReadRegularFile(Path(), readers_, maxSize_, text);
}

FileResult StoreFile::Change(const std::function<FileResult(std::string& text)>& edit) const {
    if (folder_.empty()) return FileResult::Failed;
    if (const FileResult folder = detail::MakeFolder(folder_); folder != FileResult::Ok) return folder;
    detail::FileLock lock;
    const FileResult locked = lock.Take(LockPath(folder_, name_), detail::LockMode::Exclusive, kLockPatience);
    if (locked != FileResult::Ok) return locked;
    WipedText text;
    const FileResult read = detail::ReadRegularFile(Path(), readers_, maxSize_, text.text);
    if (read != FileResult::Ok && read != FileResult::NotFound) return read;
    WipedText before;
    before.text = text.text;
    if (const FileResult edited = edit(text.text); edited != FileResult::Ok) return edited;
    if (text.text == before.text) return FileResult::Ok;
    if (text.text.size() > maxSize_) return FileResult::TooLarge;
    RemoveAbandonedTemporaries(folder_, name_);
    return Replace(text.text);
}

// Writes `text` to a new file and renames it over the store's; the new file
// goes again when either step fails, and that step's error is given back.
FileResult StoreFile::Replace(std::string_view text) const {
    const std::string temporary = Join(folder_, TemporaryName(name_));
    FileResult result = detail::WriteNewFile(temporary, text, readers_);
    if (result == FileResult::Ok) result = detail::RenameOver(temporary, Path());
    if (result != FileResult::Ok) detail::RemoveFile(temporary);
    return result;
}

}  // namespace corvane::security
