// A small store kept as one file in a folder of the user's own (the
// credentials on POSIX systems, the certificate pins). It fails closed:
//  - only a regular file of the user's own in a folder nobody else may write
//    is read, opened so that nothing else (a FIFO, a device, a link) can
//    block or redirect the read;
//  - a file over its size limit, or one its store finds damaged, is refused
//    and never rewritten;
//  - a change is made by one writer at a time across processes (a lock on
//    the file ".<name>.lock" beside it, held for that change only) and
//    replaces the file as a whole: a new file of a name no other writer
//    uses, renamed over the old one, so a reader sees the old or the new;
//  - every read and write error is given back.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace corvane::security {

enum class FileResult {
    Ok,
    NotFound,     // no file (nothing stored yet)
    Unprotected,  // not a regular file of the user's own, or others may write it or its folder
                  // (or read it, for a private store)
    TooLarge,     // over the store's size limit: refused, left as it is
    Damaged,      // holds what is not an entry of its store: refused, left as it is
    Busy,         // another writer kept the store locked past the wait
    Failed,       // could not be read or written
};

// What a result means, for messages.
std::string_view FileResultText(FileResult result);

// Who may read the file besides its owner; nobody else ever writes it.
enum class FileReaders {
    OwnerOnly,  // POSIX: created 0600 in a 0700 folder, refused when group or others may read it
    Anyone,     // POSIX: created 0644 in a 0700 folder
};

class StoreFile {
public:
    static constexpr std::size_t kDefaultMaxSize = 1 << 20;

    // The file `name` in `folder` (created, with its parents, at the first change).
    StoreFile(std::string folder, std::string name, FileReaders readers,
              std::size_t maxSize = kDefaultMaxSize);

    // The whole file into `text`: NotFound when there is none, else as the
    // rules above say.
    FileResult Read(std::string& text) const;

    // One change of the store under its lock: `edit` gets the file's text
    // (empty when there is none yet) and changes it in place. When it answers
    // Ok and the text differs, the new text replaces the file; any other
    // answer is given back and nothing is written. The texts are wiped after
    // use (they may hold secrets).
    FileResult Change(const std::function<FileResult(std::string& text)>& edit) const;

    // The file, as a user reads it.
    std::string Path() const;

private:
    FileResult Replace(std::string_view text) const;

    std::string folder_;
    std::string name_;
    FileReaders readers_;
    std::size_t maxSize_;
};

}  // namespace corvane::security
