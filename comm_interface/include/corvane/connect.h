// The arguments VEZAVODI passes for the parts of its calls whose meaning
// belongs to the communication library.
#pragma once

#include <cstdint>

namespace corvane::connect {

// INIT_connectToNonStandardServer
inline constexpr int32_t kServerPort = 8021;
inline constexpr int32_t kServerProtocol = 2;
inline constexpr int32_t kServerRetries = 5;

// CLDF_openSession
inline constexpr int32_t kColorSessionMode = 2;

}  // namespace corvane::connect
