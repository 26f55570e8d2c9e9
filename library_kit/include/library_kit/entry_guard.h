// Entry points never let an exception cross the C boundary: the body runs
// (under the library lock unless it says otherwise), and whatever escapes it
// becomes a result code.
// Entry points are defined with CORVANE_ENTRY, which this header brings in.
#pragma once

#include <cstdint>
#include <new>

#include "corvane/library_exports.h"
#include "corvane/result_codes.h"
#include "library_kit/library_lock.h"

namespace corvane::kit {

template <int32_t kOutOfMemory, int32_t kFailure, typename Body>
int32_t GuardedUnlockedAs(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (...) {
        return kFailure;
    }
}

template <int32_t kOutOfMemory, int32_t kFailure, typename Body>
int32_t GuardedAs(Body&& body) noexcept {
    return GuardedUnlockedAs<kOutOfMemory, kFailure>([&] {
        LibraryLock lock;
        return body();
    });
}

// Every entry point but CLDF_*: out of memory -31, anything else -3.
template <typename Body>
int32_t Guarded(Body&& body) noexcept {
    return GuardedAs<kNoMemory, kSystemError>(body);
}

// As Guarded, but the body takes the library lock itself, only around what
// needs it: a body that waits on the network leaves the other entry points
// free meanwhile.
template <typename Body>
int32_t GuardedUnlocked(Body&& body) noexcept {
    return GuardedUnlockedAs<kNoMemory, kSystemError>(body);
}

// CLDF_* entry points: out of memory 6, anything else 9.
template <typename Body>
int32_t GuardedColor(Body&& body) noexcept {
    return GuardedAs<cldf::kOutOfMemory, cldf::kInternalError>(body);
}

// As GuardedColor, but the body takes the library lock itself (see GuardedUnlocked).
template <typename Body>
int32_t GuardedColorUnlocked(Body&& body) noexcept {
    return GuardedUnlockedAs<cldf::kOutOfMemory, cldf::kInternalError>(body);
}

}  // namespace corvane::kit
