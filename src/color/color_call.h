// The color exports' way of calling the communication library: a trace record
// before the call, the call, a trace record after it with the result, and a
// failure translated into the exported code.
#pragma once

#include <cstdint>
#include <utility>

#include "core/query_context.h"
#include "core/result_mapping.h"
#include "diag/traced_call.h"

namespace vezavodi {

// A context record that also shows the color handle and the local handle
// (behind the localization-open flag), as the navigation exports trace it.
TraceRecord SessionRecord(const QueryContext& context, const char* callerName, const char* callLabel);

// 0 for success; otherwise the code MapResult gives, with the call's label as
// caption.
inline int32_t Outcome(int32_t result, ResultKind kind, const char* callLabel) {
    return result == 0 ? QUERY_RESULT_OK : MapResult(kind, result, callLabel);
}

// Trace, call, trace, and map a failure of the call. The session record for
// `callerName` and `callLabel` is built only when the log shows it; `describe`
// then adds the call's own fields to it.
template <typename Describe, typename Call>
int32_t CallTracedAndMapped(const QueryContext& context, const char* callerName, const char* callLabel,
                            ResultKind kind, Describe&& describe, Call&& call) {
    if (LogIsDroppingLines()) return Outcome(std::forward<Call>(call)(), kind, callLabel);
    TraceRecord record = SessionRecord(context, callerName, callLabel);
    std::forward<Describe>(describe)(record);
    return Outcome(CallTraced(record, std::forward<Call>(call)), kind, callLabel);
}

// A session record with no fields of the call's own.
inline void NothingToAdd(TraceRecord&) {}

}  // namespace vezavodi
