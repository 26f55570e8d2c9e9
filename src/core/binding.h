// Loading the communication library and binding its entry points.
#pragma once

#include <cstdint>

#include "core/query_context.h"

namespace vezavodi {

// Loads the library beside the PPD path (X.PPD -> X.RPC) or else the fallback,
// and binds all 37 entry points into the context: all or nothing. Returns 0,
// QUERY_RESULT_LOAD_FAILED, or QUERY_RESULT_BAD_PARAM for a null context or a
// missing entry point. The module stays in the context even on failure.
int32_t BindLibrary(QueryContext* context, const char* ppdPath);

}  // namespace vezavodi
