/*
 * Extends the context's trace record with pointers to its color and localization sessions, so the
 * context must outlive it.
 */
#include "color/color_call.h"

namespace vezavodi {

TraceRecord SessionRecord(const QueryContext& context, const char* callerName, const char* callLabel) {
    TraceRecord record = ContextRecord(context, callerName, callLabel);
    record.Color = &context.color;
    record.LocalOpen = context.localizationOpen;
    record.Local = &context.local;
    return record;
}

}  // namespace vezavodi
