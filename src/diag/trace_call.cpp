#include <cstdarg>
#include <cstdio>

#include "diag/log_line.h"
#include "diag/trace.h"

namespace vezavodi {
namespace {

constexpr std::size_t kLineBufferSize = 256;

// Formats one line (cut after 255 characters) and logs it.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void Emit(const char* format, ...) {
    char line[kLineBufferSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    line[sizeof line - 1] = '\0';  // terminated even by a C library that leaves a full buffer open
    LogLine(line);
}

const char* OrPlaceholder(const char* text, const char* placeholder) {
    return text != nullptr ? text : placeholder;
}

void EmitServerBlock(const CorvaneServerHandle& server) {
    Emit("    CorvaneServerHandle");
    Emit("    [");
    Emit("        HostName = %s", OrPlaceholder(server.HostName, "#######"));
    Emit("        UserName = %s", OrPlaceholder(server.UserName, "#######"));
    if (server.Password != nullptr) Emit("        Password = %s", "#######");
    Emit("        UID = %d : Time Out = %d : TRPC Version = %d", server.UID, server.TimeOut,
         server.TRPCVersion);
    Emit("    ]");
}

// The look of one session handle's block.
struct HandleBlockStyle {
    const char* heading;
    const char* hostLine;
    const char* hostPlaceholder;
    const char* userPlaceholder;
    const char* passwordPlaceholder;
};

constexpr HandleBlockStyle kColorBlock = {"    ColorHandle, SecureHandle = %d ", "        tHostName = %s",
                                          "########", "########", "#######"};
constexpr HandleBlockStyle kLocalBlock = {"    Local Handle, SecureHandle = %d", "            HostName = %s",
                                          "########", "#########", "########"};
constexpr HandleBlockStyle kAttributeBlock = {"    Attribute Handle, SecureHandle = %d ",
                                              "            HostName = %s", "#######", "#######", "########"};

// The style strings are the constants above; the format check cannot see that.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
void EmitHandleBlock(const HandleBlockStyle& style, int32_t secureHandle, const CorvaneServerHandle* server) {
    Emit(style.heading, secureHandle);
    Emit("    [");
    if (server != nullptr) {
        Emit("        Color -> CorvaneServerHandle");
        Emit("        (");
        Emit(style.hostLine, OrPlaceholder(server->HostName, style.hostPlaceholder));
        Emit("            UserName = %s", OrPlaceholder(server->UserName, style.userPlaceholder));
        Emit("            Password = %s", style.passwordPlaceholder);
        Emit("            UID = %d : Time Out = %d : TRPC Version = %d", server->UID, server->TimeOut,
             server->TRPCVersion);
        Emit("        )");
    }
    Emit("    ]");
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

void EmitHeader(const TraceRecord& r) {
    Emit("...............................................................");
    Emit("Inside Function %s .", r.CallerName);
    if (r.Phase == kTraceBefore) {
        Emit("About to call %s .", r.CallLabel);
    } else {
        Emit("After calling %s , return value is %d", r.CallLabel, r.Result);
    }
    Emit("Parameters...");
    Emit("{");
    Emit("    PPD Name = %s", OrPlaceholder(r.PPDName, "#######"));
    Emit("    IP Address = %s", OrPlaceholder(r.IPAddress, "########"));
    Emit("    Device Name = %s, Device Index = %ld", OrPlaceholder(r.DeviceName, "########"),
         static_cast<long>(r.DeviceIndex));
}

void EmitHandles(const TraceRecord& r) {
    if (r.Server != nullptr) EmitServerBlock(*r.Server);
    if (r.Color != nullptr) EmitHandleBlock(kColorBlock, r.Color->SecureHandle, r.Color->Server);
    if (r.LocalOpen != 0 && r.Local != nullptr) {
        EmitHandleBlock(kLocalBlock, r.Local->SecureHandle, r.Local->Server);
    }
    if (r.Attribute != nullptr) {
        EmitHandleBlock(kAttributeBlock, r.Attribute->SecureHandle, r.Attribute->Server);
    }
}

void EmitParameters(const TraceRecord& r) {
    Emit("    LPARAM = %ld", static_cast<long>(r.LParam));
    Emit("    Parameters");
    Emit("    [");
    Emit("        szKey = %s", OrPlaceholder(r.szKey, "#######"));
    if (r.szValue != nullptr) Emit("        szValue = %s", OrPlaceholder(*r.szValue, "#######"));
    if (r.Flags != nullptr) {
        Emit("        Flags = %d", *r.Flags);
    } else {
        Emit("        Flags = ######");
    }
    Emit("        Count = %d", r.Count);
    if (r.TempStr1 != nullptr) Emit("        TempStr 1 = %s", r.TempStr1);
    if (r.TempStr2 != nullptr) Emit("        TempStr 2 = %s", r.TempStr2);
    Emit("    ]");
    Emit("}");
}

}  // namespace

void TraceCall(const TraceRecord& record) {
    // Diagnostics never change an operation, so lines that would all be
    // dropped are not formatted at all.
    if (LogIsDroppingLines()) return;
    EmitHeader(record);
    EmitHandles(record);
    EmitParameters(record);
}

}  // namespace vezavodi
