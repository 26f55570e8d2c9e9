// The program's own malloc family: the dynamic linker binds every library's
// calls to these, and they forward to the C library's allocator after
// counting. Only glibc offers the __libc_ entry points; the benchmark is built
// for glibc systems only.
//
// Every thread counts on a counter of its own, each on a cache line of its
// own (threads past kCounters share them), and the count is their sum: one
// counter for all would be a line every allocation on every thread writes
// to, and the thread rows would measure it.
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
}

namespace {

constexpr std::size_t kCounters = 64;
struct alignas(64) Counter {
    std::atomic<std::uint64_t> allocations{0};
};
Counter g_counters[kCounters];
std::atomic<std::size_t> g_nextCounter{0};
// The program's own static thread storage: reading it allocates nothing.
thread_local std::size_t t_counter = kCounters;  // none given yet

void Count() {
    std::size_t counter = t_counter;
    if (counter == kCounters) {
        counter = g_nextCounter.fetch_add(1, std::memory_order_relaxed) % kCounters;
        t_counter = counter;
    }
    g_counters[counter].allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
    Count();
    return __libc_realloc(memory, size);
}

void free(void* memory) {
    __libc_free(memory);
}

}  // extern "C"

namespace vezavodi::bench {

std::uint64_t AllocationCount() {
    std::uint64_t allocations = 0;
    for (const Counter& counter : g_counters)
        allocations += counter.allocations.load(std::memory_order_relaxed);
    return allocations;
}

}  // namespace vezavodi::bench
