// The program's own malloc family: the dynamic linker binds every library's
// calls to these, and they forward to the C library's allocator after
// counting. Only glibc offers the __libc_ entry points; the benchmark is built
// for glibc systems only.
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
}

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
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
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace vezavodi::bench
