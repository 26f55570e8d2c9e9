// The communication library's entry points as bound into a query context.
#pragma once

#include <array>
#include <cstddef>

#include "comm_library.h"

namespace vezavodi {

// One typed pointer per entry point, in binding order.
struct EntryPointTable {
#define VEZAVODI_ENTRY_POINT_FIELD(name, params) int32_t(CORVANE_CALL* name) params;
    CORVANE_ENTRY_POINTS(VEZAVODI_ENTRY_POINT_FIELD)
#undef VEZAVODI_ENTRY_POINT_FIELD
};

// Names of the entry points, in binding order.
inline constexpr std::array kEntryPointNames = {
#define VEZAVODI_ENTRY_POINT_NAME(name, params) #name,
    CORVANE_ENTRY_POINTS(VEZAVODI_ENTRY_POINT_NAME)
#undef VEZAVODI_ENTRY_POINT_NAME
};
static_assert(kEntryPointNames.size() == 37, "the communication library has 37 entry points");

}  // namespace vezavodi
