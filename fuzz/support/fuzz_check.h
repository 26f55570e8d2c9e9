// Property checks inside fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace vezavodi::fuzz {

// Stops the run when a property does not hold; libFuzzer then keeps the input
// that broke it as a crash file.
inline void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace vezavodi::fuzz
