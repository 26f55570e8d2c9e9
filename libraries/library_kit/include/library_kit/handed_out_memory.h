// Memory a library hands to its caller, who gives it back through
// corvane_free: every block is registered, so that a pointer the library never
// handed out, or already took back, is refused and counted instead of freed.
// Every thread hands out and takes back through the registry, so it is kept
// in stripes by the block's address, each with a lock of its own on a cache
// line of its own, held only while that stripe is looked up or changed:
// threads handing out blocks at once seldom meet on a lock.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::kit {

class HandedOutMemory {
public:
    HandedOutMemory() = default;
    HandedOutMemory(const HandedOutMemory&) = delete;
    HandedOutMemory& operator=(const HandedOutMemory&) = delete;

    // A zeroed block of `size` bytes (at least one); null when out of memory.
    void* Block(std::size_t size) noexcept;
    // A terminated copy of `text`; null when out of memory.
    char* String(std::string_view text) noexcept;
    // An array of `entries.size()` strings, each handed out on its own (a
    // null entry for nullopt); null when out of memory, with nothing left
    // handed out.
    char** StringList(const std::vector<std::string>& entries) noexcept;
    char** StringList(const std::vector<std::optional<std::string>>& entries) noexcept;

    // What corvane_free answers: 0 for null or for memory handed out (now
    // released); kBadParam, counted as a free error, for anything else.
    int32_t Release(void* memory) noexcept;

    // Blocks handed out and not yet taken back (each stripe counted in turn).
    std::size_t LiveCount() const noexcept;
    int32_t FreeErrors() const noexcept;
    void ForgetFreeErrors() noexcept;

private:
    template <typename Entry>
    char** List(const std::vector<Entry>& entries) noexcept;

    struct alignas(64) Stripe {
        mutable std::mutex mutex;  // over live
        std::set<void*> live;
    };
    static constexpr std::size_t kStripes = 64;
    Stripe& StripeOf(const void* block) noexcept;

    std::array<Stripe, kStripes> stripes_;
    std::atomic<int32_t> freeErrors_{0};
};

// The library's own registry: one per library, as the kit is linked into each.
HandedOutMemory& HandedOut();

}  // namespace corvane::kit
