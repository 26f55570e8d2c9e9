/*
 * Passes one attribute key to the library's entry point; the traced variant wraps that same call
 * in a record before and one after.
 */
#include "attribute/attribute_query.h"

#include "diag/log_line.h"

namespace vezavodi {

int32_t QueryAttribute(QueryContext& context, const char* key, ValueList& list) {
    return context.entryPoints.ATTR_getAttributeValues(&context.attribute, nullptr, key, &list.values,
                                                       &list.flags, &list.count, nullptr);
}

int32_t QueryAttributeTraced(QueryContext& context, const char* callerName, const char* key,
                             ValueList& list) {
    // Records that would be dropped are not even built.
    if (LogIsDroppingLines()) return QueryAttribute(context, key, list);
    TraceRecord record = ContextRecord(context, callerName, "fnATTR_GetAttributeValues");
    record.Attribute = &context.attribute;
    record.szKey = key;
    // When a caller retries with the same list, this is the count the first try left.
    record.Count = list.count;
    record.Phase = kTraceBefore;
    TraceCall(record);

    // The record is reused, so the second trace repeats the key and caller; values and flags join
    // it whatever the result.
    record.Result = QueryAttribute(context, key, list);
    record.Phase = kTraceAfter;
    record.szValue = list.values;
    record.Flags = list.flags;
    record.Count = list.count;
    TraceCall(record);
    return record.Result;
}

}  // namespace vezavodi
