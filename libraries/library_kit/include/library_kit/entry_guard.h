// Entry points never let an exception cross the C boundary: the body runs,
// and whatever escapes it becomes a result code. The guard takes no lock:
// what a body shares locks itself (the kit's handle tables, HandedOut() and
// template listings) or is locked by the library, so calls on different
// handles run at once.
// Entry points are defined with CORVANE_ENTRY, which this header brings in.
#pragma once

#include <cstdint>
#include <new>

#include "corvane/library_exports.h"
#include "corvane/result_codes.h"

namespace corvane::kit {

template <int32_t kOutOfMemory, int32_t kFailure, typename Body>
int32_t GuardedAs(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (...) {
        return kFailure;
    }
}

// Every entry point but CLDF_*: out of memory -31, anything else -3.
template <typename Body>
int32_t Guarded(Body&& body) noexcept {
    return GuardedAs<kNoMemory, kSystemError>(body);
}

// CLDF_* entry points: out of memory 6, anything else 9.
template <typename Body>
int32_t GuardedColor(Body&& body) noexcept {
    return GuardedAs<cldf::kOutOfMemory, cldf::kInternalError>(body);
}

}  // namespace corvane::kit
