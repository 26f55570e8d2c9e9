// The file-system operations under StoreFile, one implementation per
// platform (posix/store_file_system.cpp, win32/store_file_system.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "security/store_file.h"

namespace corvane::security::detail {

// Whether `folder` may hold a store: NotFound when it is missing,
// Unprotected when it is not a folder (POSIX: of the user's own that nobody
// else may write).
FileResult CheckFolder(const std::string& folder);

// Creates `folder` (POSIX: mode 0700) and its parents when missing, then checks it.
FileResult MakeFolder(const std::string& folder);

// Reads the file `path` whole into `text`, never blocking and never through
// a link: NotFound, Unprotected (not a regular file; POSIX: not the user's
// own, or others may write it, or read it when `readers` is OwnerOnly),
// TooLarge (over `maxSize`), Failed.
FileResult ReadRegularFile(const std::string& path, FileReaders readers, std::size_t maxSize,
                           std::string& text);

// Reads into `into` at most `room` bytes of an open file: how many, 0 at its
// end, negative on an error.
using ReadSome = std::function<std::ptrdiff_t(char* into, std::size_t room)>;

// Reads an open file whole through `readSome` into `text`, a file whose
// status said `judgedSize` bytes: its buffer is that size and one byte more,
// grown (the old one wiped) only for a file that grew since, and never past
// `maxSize` + 1 bytes, so that a file grown over `maxSize` is TooLarge. A
// read error is Failed. Shared by both platforms' ReadRegularFile.
FileResult ReadBounded(const ReadSome& readSome, std::size_t judgedSize, std::size_t maxSize,
                       std::string& text);

// Writes `text` to the new file `path` (created exclusively, never through a
// link) and forces it to the disk.
FileResult WriteNewFile(const std::string& path, std::string_view text, FileReaders readers);

// Puts `from` in the place of `to` in one step.
FileResult RenameOver(const std::string& from, const std::string& to);

void RemoveFile(const std::string& path) noexcept;

unsigned long CurrentProcessId();

// Whether a reader takes the store's lock (shared) as well: on Windows a
// file held open cannot be renamed over.
bool ReadersTakeTheLock();

}  // namespace corvane::security::detail
