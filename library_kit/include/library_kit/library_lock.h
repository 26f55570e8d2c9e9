// The lock over a library's state: one recursive mutex per library, taken
// through this one type. Entry points under kit::Guarded hold it while they
// run; those under the Unlocked guards take it only around what needs it (the
// IPP bridge: its tables, never across the network).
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
