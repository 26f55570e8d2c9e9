/*
 * Turns a trace record into printable lines and hands them to the log in a single call. TraceCall
 * keeps a RecordLines on its own stack, and the header, handle and parameter functions add to it
 * in the order in which the lines appear. Nothing reaches the log until all of them have run. No
 * state here outlives the call, so threads tracing at once meet only in LogLines.
 */
#include <cstdarg>
#include <cstdio>

#include "diag/log_line.h"
#include "diag/trace.h"

namespace vezavodi {
namespace {

constexpr std::size_t kLineBufferSize = 256;
// The longest record has 56 lines (every handle block and optional field).
constexpr std::size_t kMaxRecordLines = 64;

// One record's lines, formatted before any is logged so that the record is
// logged as one block.
class RecordLines {
public:
    // Formats one line (cut after 255 characters); a line beyond the capacity
    // is dropped.
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    void
    Add(const char* format, ...) {
        // The 56 lines are 8 of header, 7 for the server, 3 handle blocks of 10 and 11 of
        // parameters. Lines added to a record count against the 64, and past that the closing
        // lines would be the first to go.
        if (count_ == kMaxRecordLines) return;
        char* line = text_[count_];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, kLineBufferSize, format, arguments);
        va_end(arguments);
        line[kLineBufferSize - 1] = '\0';  // terminated even by a C library that leaves a full buffer open
        lines_[count_++] = line;
    }

    void Log() const {
        LogLines(lines_, count_);
    }

private:
    char text_[kMaxRecordLines][kLineBufferSize];
    // Points into text_ of this same object, so a copied RecordLines would still refer to the
    // original's rows. Only the first count_ entries are set.
    const char* lines_[kMaxRecordLines] = {};
    std::size_t count_ = 0;
};

const char* OrPlaceholder(const char* text, const char* placeholder) {
    return text != nullptr ? text : placeholder;
}

void EmitServerBlock(RecordLines& out, const CorvaneServerHandle& server) {
    out.Add("    CorvaneServerHandle");
    out.Add("    [");
    out.Add("        HostName = %s", OrPlaceholder(server.HostName, "#######"));
    out.Add("        UserName = %s", OrPlaceholder(server.UserName, "#######"));
    // The mask is a constant, so this line tells only that a password is present, not its text or
    // length.
    if (server.Password != nullptr) out.Add("        Password = %s", "#######");
    out.Add("        UID = %d : Time Out = %d : TRPC Version = %d", server.UID, server.TimeOut,
            server.TRPCVersion);
    out.Add("    ]");
}

// The look of one session handle's block.
struct HandleBlockStyle {
    // Used as a printf format with one int argument, so it must hold exactly one %d; the compiler
    // does not check it.
    const char* heading;
    // Also a format, given one string: exactly one %s. The placeholders below are arguments, not
    // formats.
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
void EmitHandleBlock(RecordLines& out, const HandleBlockStyle& style, int32_t secureHandle,
                     const CorvaneServerHandle* server) {
    out.Add(style.heading, secureHandle);
    out.Add("    [");
    // Without a server the block shrinks from ten lines to three: the heading and an empty pair of
    // brackets.
    if (server != nullptr) {
        out.Add("        Color -> CorvaneServerHandle");
        out.Add("        (");
        out.Add(style.hostLine, OrPlaceholder(server->HostName, style.hostPlaceholder));
        out.Add("            UserName = %s", OrPlaceholder(server->UserName, style.userPlaceholder));
        // Printed whether or not a password is set, unlike in the server block; the password field
        // is not read here.
        out.Add("            Password = %s", style.passwordPlaceholder);
        out.Add("            UID = %d : Time Out = %d : TRPC Version = %d", server->UID, server->TimeOut,
                server->TRPCVersion);
        out.Add("        )");
    }
    out.Add("    ]");
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

void EmitHeader(RecordLines& out, const TraceRecord& r) {
    out.Add("...............................................................");
    out.Add("Inside Function %s .", r.CallerName);
    if (r.Phase == kTraceBefore) {
        out.Add("About to call %s .", r.CallLabel);
    } else {
        out.Add("After calling %s , return value is %d", r.CallLabel, r.Result);
    }
    out.Add("Parameters...");
    out.Add("{");
    out.Add("    PPD Name = %s", OrPlaceholder(r.PPDName, "#######"));
    out.Add("    IP Address = %s", OrPlaceholder(r.IPAddress, "########"));
    out.Add("    Device Name = %s, Device Index = %ld", OrPlaceholder(r.DeviceName, "########"),
            static_cast<long>(r.DeviceIndex));
}

void EmitHandles(RecordLines& out, const TraceRecord& r) {
    if (r.Server != nullptr) EmitServerBlock(out, *r.Server);
    if (r.Color != nullptr) EmitHandleBlock(out, kColorBlock, r.Color->SecureHandle, r.Color->Server);
    // LocalOpen is tested as well as the pointer, so a caller may always pass its local handle and
    // have it read only once open.
    if (r.LocalOpen != 0 && r.Local != nullptr) {
        EmitHandleBlock(out, kLocalBlock, r.Local->SecureHandle, r.Local->Server);
    }
    if (r.Attribute != nullptr) {
        EmitHandleBlock(out, kAttributeBlock, r.Attribute->SecureHandle, r.Attribute->Server);
    }
}

void EmitParameters(RecordLines& out, const TraceRecord& r) {
    out.Add("    LPARAM = %ld", static_cast<long>(r.LParam));
    out.Add("    Parameters");
    out.Add("    [");
    out.Add("        szKey = %s", OrPlaceholder(r.szKey, "#######"));
    // Two levels of null: no szValue leaves the line out, while one pointing to null prints the
    // placeholder. It is followed at formatting time, so a record traced after the call shows what
    // the call stored there.
    if (r.szValue != nullptr) out.Add("        szValue = %s", OrPlaceholder(*r.szValue, "#######"));
    if (r.Flags != nullptr) {
        out.Add("        Flags = %d", *r.Flags);
    } else {
        out.Add("        Flags = ######");
    }
    out.Add("        Count = %d", r.Count);
    if (r.TempStr1 != nullptr) out.Add("        TempStr 1 = %s", r.TempStr1);
    if (r.TempStr2 != nullptr) out.Add("        TempStr 2 = %s", r.TempStr2);
    out.Add("    ]");
    out.Add("}");
}

}  // namespace

void TraceCall(const TraceRecord& record) {
    // Diagnostics never change an operation, so lines that would all be
    // dropped are not formatted at all.
    if (LogIsDroppingLines()) return;
    // Takes 64 x 256 = 16,384 bytes of stack for the text alone. A switch not yet read does not
    // count as off above, so the first record is formatted even if LogLines then finds the switch
    // off.
    RecordLines lines;
    EmitHeader(lines, record);
    EmitHandles(lines, record);
    EmitParameters(lines, record);
    lines.Log();
}

}  // namespace vezavodi
