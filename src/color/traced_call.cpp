/*
 * Builds the trace records of the color calls in two layers: the plain context record, and on top
 * of it the session handles.
 */
#include "traced_call.h"

namespace vezavodi {

TraceRecord ContextRecord(const QueryContext& context, const char* callerName, const char* callLabel) {
    TraceRecord record;
    record.CallerName = callerName;
    record.CallLabel = callLabel;
    record.PPDName = context.ppdName;
    record.IPAddress = context.serverAddress;
    record.DeviceName = context.deviceName;
    record.DeviceIndex = context.deviceIndex;
    return record;
}

TraceRecord SessionRecord(const QueryContext& context, const char* callerName, const char* callLabel) {
    TraceRecord record = ContextRecord(context, callerName, callLabel);
    // These are addresses within the context, so the record must not outlive it.
    record.Color = &context.color;
    record.LocalOpen = context.localizationOpen;
    record.Local = &context.local;
    return record;
}

}  // namespace vezavodi
