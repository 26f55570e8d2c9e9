// The call trace: one record of text lines before and one after each traced
// call into the communication library, shown in the log window.
#pragma once

#include <cstdint>

#include "corvane/comm_library.h"

namespace vezavodi {

// What one trace record prints. Null pointers print placeholders or leave
// their lines out; the record only reads what its fields point to.
struct TraceRecord {
    const char* CallerName = nullptr;  // the running export, e.g. "Attribute_GetNumTrays"
    const char* CallLabel = nullptr;   // the library call, e.g. "fnATTR_GetAttributeValues"
    int32_t Phase = 0;                 // 1: before the call; otherwise after it
    int32_t Result = 0;                // printed after the call only
    const char* PPDName = nullptr;
    const char* IPAddress = nullptr;
    const char* DeviceName = nullptr;
    int32_t DeviceIndex = 0;
    const CorvaneServerHandle* Server = nullptr;
    const ColorHandle* Color = nullptr;
    int32_t LocalOpen = 0;  // the local block is printed only when non-zero
    const LocalHandle* Local = nullptr;
    const AttributeHandle* Attribute = nullptr;
    int32_t LParam = 0;
    const char* szKey = nullptr;
    const char* const* szValue = nullptr;  // prints the string it points to
    const int32_t* Flags = nullptr;        // prints the int32 it points to
    int32_t Count = 0;
    const char* TempStr1 = nullptr;
    const char* TempStr2 = nullptr;
};

inline constexpr int32_t kTraceBefore = 1;
inline constexpr int32_t kTraceAfter = 0;

// Formats the record's lines and logs them as one block (LogLines), so that
// records traced on several threads at once never mix. Each line is formatted
// into a 256-byte buffer: a longer line is cut after 255 characters.
void TraceCall(const TraceRecord& record);

}  // namespace vezavodi
