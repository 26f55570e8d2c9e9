// Entry points never let an exception cross the C boundary: the body runs
// under the state lock, and whatever escapes it becomes a result code.
#pragma once

#include <cstdint>
#include <mutex>
#include <new>

#include "bridge_state.h"

namespace ippbridge {

// Library entry points: out of memory -31, anything else -3.
template <typename Body>
int32_t Guarded(Body&& body) noexcept {
    try {
        std::lock_guard guard(StateMutex());
        return body();
    } catch (const std::bad_alloc&) {
        return code::kNoMemory;
    } catch (...) {
        return code::kSystemError;
    }
}

// CLDF_* entry points: out of memory 6, anything else 9.
template <typename Body>
int32_t GuardedColor(Body&& body) noexcept {
    try {
        std::lock_guard guard(StateMutex());
        return body();
    } catch (const std::bad_alloc&) {
        return cldf::kOutOfMemory;
    } catch (...) {
        return cldf::kInternalError;
    }
}

}  // namespace ippbridge
