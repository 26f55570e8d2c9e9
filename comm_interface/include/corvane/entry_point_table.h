// The entry points as a caller binds them: one typed pointer per entry point,
// and their names, in binding order.
#pragma once

#include <array>
#include <cstddef>

#include "corvane/comm_library.h"

namespace corvane {

struct EntryPointTable {
#define CORVANE_ENTRY_POINT_FIELD(name, params) int32_t(CORVANE_CALL* name) params;
    CORVANE_ENTRY_POINTS(CORVANE_ENTRY_POINT_FIELD)
#undef CORVANE_ENTRY_POINT_FIELD
};

inline constexpr std::array kEntryPointNames = {
#define CORVANE_ENTRY_POINT_NAME(name, params) #name,
    CORVANE_ENTRY_POINTS(CORVANE_ENTRY_POINT_NAME)
#undef CORVANE_ENTRY_POINT_NAME
};
static_assert(kEntryPointNames.size() == 37, "the communication library has 37 entry points");

}  // namespace corvane
