// The lock an entry point of a library holds while it runs. Today it is one
// recursive mutex per library, so the entry points of a process are answered
// one at a time (network exchanges included); every entry point and control
// function takes it through this one type, so that a finer lock can replace it
// here.
#pragma once

#include <mutex>

namespace corvane::kit {

class LibraryLock {
public:
    LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

private:
    std::lock_guard<std::recursive_mutex> held_;
};

}  // namespace corvane::kit
