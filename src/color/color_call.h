// The color exports' way of calling the communication library: a trace record
// before the call, the call, a trace record after it with the result, and a
// failure translated into the exported code.
#pragma once

#include <cstdint>
#include <utility>

#include "query_context.h"
#include "result_codes.h"
#include "traced_call.h"

namespace vezavodi {

// A context record that also shows the color handle and the local handle
// (behind the localization-open flag), as the navigation exports trace it.
TraceRecord SessionRecord(const QueryContext& context, const char* callerName, const char* callLabel);

// 0 for success; otherwise the code MapResult gives, with the record's call
// label as caption.
inline int32_t Outcome(int32_t result, ResultKind kind, const TraceRecord& record) {
    return result == 0 ? QUERY_RESULT_OK : MapResult(kind, result, record.CallLabel);
}

// Trace, call, trace, and map a failure of the call.
template <typename Call>
int32_t CallTracedAndMapped(const TraceRecord& record, ResultKind kind, Call&& call) {
    return Outcome(CallTraced(record, std::forward<Call>(call)), kind, record);
}

}  // namespace vezavodi
