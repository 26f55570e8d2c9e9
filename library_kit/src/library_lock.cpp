/*
 * Keeps one recursive mutex, built on first use, which each LibraryLock holds until destroyed.
 */
#include "library_kit/library_lock.h"

namespace corvane::kit {
namespace {

std::recursive_mutex& LibraryMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace

LibraryLock::LibraryLock() : held_(LibraryMutex()) {}

}  // namespace corvane::kit
