// The color exports' way of calling the communication library: a trace record
// before the call, the call, a trace record after it with the result, and a
// failure translated into the exported code.
#pragma once

#include <cstdint>
#include <utility>

#include "query_context.h"
#include "result_codes.h"
#include "trace.h"

namespace vezavodi {

// A record carrying the context's PPD name, server address, device name and
// device index, with every other field null or 0.
TraceRecord ContextRecord(const QueryContext& context, const char* callerName, const char* callLabel);

// A context record that also shows the color handle and the local handle
// (behind the localization-open flag), as the navigation exports trace it.
TraceRecord SessionRecord(const QueryContext& context, const char* callerName, const char* callLabel);

// Traces `record` before the call and again after it with the call's result,
// which it returns. `adjustAfter` may change the record between the two.
template <typename Call, typename AdjustAfter>
int32_t CallTraced(TraceRecord record, Call&& call, AdjustAfter&& adjustAfter) {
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
