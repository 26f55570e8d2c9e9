// Counts heap allocations of the whole process (every malloc, calloc and
// realloc, so operator new too), whichever library makes them.
#pragma once

#include <cstdint>

namespace vezavodi::bench {

// Allocations since the process started.
std::uint64_t AllocationCount();

}  // namespace vezavodi::bench
