/*
 * Stores pointers to the context's texts, not copies, so those texts must stay alive and in place
 * until the record's last trace.
 */
#include "diag/traced_call.h"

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

}  // namespace vezavodi
