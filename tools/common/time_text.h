// Times as people and programs read them.
#pragma once

#include <cstdint>
#include <string>

namespace vezavodi::tools {

// Seconds since 1970-01-01 00:00 UTC as "2023-11-14T22:13:20Z".
std::string IsoUtc(uint32_t secondsSince1970);

}  // namespace vezavodi::tools
