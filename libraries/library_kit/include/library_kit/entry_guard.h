// Entry points never let an exception cross the C boundary: the body runs,
// and whatever escapes it becomes a result code. Every entry point of every
// library runs under Guarded or GuardedColor. The guard takes no lock of its
// own: what a body shares locks itself (the kit's handle tables, HandedOut()
// and template listings) or is locked by the library, so calls on different
// handles run at once.
// Entry points are defined with CORVANE_ENTRY, which this header brings in.
#pragma once

#include <cstdint>
#include <new>

#include "corvane/library_exports.h"
#include "corvane/result_codes.h"

namespace corvane::kit {

// What an entry point holds while its body runs when its library needs
// nothing: see Guarded.
struct NothingHeld {};

template <int32_t kOutOfMemory, int32_t kFailure, typename Held, typename Body>
[[nodiscard]] int32_t GuardedAs(Body&& body) noexcept {
    try {
        [[maybe_unused]] const Held held{};
        return body();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (...) {
        return kFailure;
    }
}

// Every entry point but CLDF_*: out of memory -31, anything else -3. `Held`
// is made inside the guard and lives while the body runs: what the library
// holds around every call of that kind (a lock over its printers, the
// clock of the call's deadline).
template <typename Held = NothingHeld, typename Body>
[[nodiscard]] int32_t Guarded(Body&& body) noexcept {
    return GuardedAs<kNoMemory, kSystemError, Held>(body);
}

// CLDF_* entry points: out of memory 6, anything else 9.
template <typename Held = NothingHeld, typename Body>
[[nodiscard]] int32_t GuardedColor(Body&& body) noexcept {
    return GuardedAs<cldf::kOutOfMemory, cldf::kInternalError, Held>(body);
}

}  // namespace corvane::kit
