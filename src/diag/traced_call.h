// Bracketing a library call with trace records: one before it and one after
// it with its result.
#pragma once

#include <cstdint>
#include <utility>

#include "core/query_context.h"
#include "diag/log_line.h"
#include "diag/trace.h"

namespace vezavodi {

// A record of `callerName` for the call `callLabel`, carrying the context's PPD
// name, server address, device name and device index; every other field null
// or 0.
TraceRecord ContextRecord(const QueryContext& context, const char* callerName, const char* callLabel);

// Traces `record` before the call (phase 1, result 0) and again after it with
// the call's result, which it returns. `adjustAfter` may change the record
// between the two (for outputs the call filled).
template <typename Call, typename AdjustAfter>
int32_t CallTraced(const TraceRecord& prepared, Call&& call, AdjustAfter&& adjustAfter) {
    // Both records would be dropped: only the call is made, and the record is
    // not even copied.
    if (LogIsDroppingLines()) return std::forward<Call>(call)();
    TraceRecord record = prepared;
    record.Phase = kTraceBefore;
    record.Result = 0;
    TraceCall(record);
    const int32_t result = std::forward<Call>(call)();
    std::forward<AdjustAfter>(adjustAfter)(record);
    record.Phase = kTraceAfter;
    record.Result = result;
    TraceCall(record);
    return result;
}

template <typename Call>
int32_t CallTraced(const TraceRecord& record, Call&& call) {
    return CallTraced(record, std::forward<Call>(call), [](TraceRecord&) {});
}

}  // namespace vezavodi
