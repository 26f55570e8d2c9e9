// Memory a library hands to its caller, who gives it back through
// corvane_free: every block is registered, so that a pointer the library never
// handed out, or already took back, is refused and counted instead of freed.
// The registry has a lock of its own, held only while it is looked up or
// changed: every thread hands out and takes back through it.
#pragma once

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

    std::size_t LiveCount() const noexcept;
    int32_t FreeErrors() const noexcept;
    void ForgetFreeErrors() noexcept;

private:
    template <typename Entry>
    char** List(const std::vector<Entry>& entries) noexcept;

    mutable std::mutex mutex_;  // over live_ and freeErrors_
    std::set<void*> live_;
    int32_t freeErrors_ = 0;
};

// The library's own registry: one per library, as the kit is linked into each.
HandedOutMemory& HandedOut();

}  // namespace corvane::kit
