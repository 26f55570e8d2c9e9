/*
 * Builds a service table in which the profile, log window, error box and debugger members are
 * replaced by functions that check their arguments. Appended log lines are counted, and the first
 * and last are kept in process-wide variables, which a fuzz target resets before a call and reads
 * after it. The members that are not replaced stay native.
 */
#include "checking_platform.h"

#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "platform/profile_format.h"

namespace vezavodi::fuzz {
namespace {

constexpr std::size_t kLineBufferSize = 256;

std::size_t g_linesSeen = 0;
std::string g_firstLine;
std::string g_lastLine;
int g_window = 0;  // its address is the one log window

// The configuration profile says "on" to every switch; other profile files
// (page sizes) are read natively.
void ReadProfileSwitchOn(const char* file, const char* section, const char* key, const char* fallback,
                         char* out, std::size_t size) {
    Require(file && section && key && fallback, "profile read with a null argument");
    // Only the configuration profile is answered here, whatever section or key is asked for; other
    // files go to the native reader with the caller's fallback.
    if (std::strcmp(file, platform::ConfigProfilePath()) != 0) {
        platform::NativeServices().readProfileString(file, section, key, fallback, out, size);
        return;
    }
    platform::CopyProfileValue("on", out, size);
}

platform::WindowHandle CreateLogWindow(const platform::LogWindowLayout& layout) {
    Require(layout.title != nullptr, "log window without title");
    return &g_window;
}

void AppendLogLines(platform::WindowHandle window, const char* const* lines, std::size_t count) {
    Require(window == &g_window, "lines appended to a window never created");
    Require(lines != nullptr, "null line block appended");
    for (std::size_t i = 0; i < count; ++i) {
        const char* line = lines[i];
        Require(line != nullptr, "null line appended");
        // The bounded scan never reads past 256 bytes. A line without a terminator gives 256 and
        // fails the check, so the longest accepted text has 255 characters.
        const std::size_t length = strnlen(line, kLineBufferSize);
        Require(length < kLineBufferSize, "log line not terminated within its 256-byte buffer");
        // The count decides what the first line is, so it must be raised only after this test.
        if (g_linesSeen == 0) g_firstLine.assign(line, length);
        g_lastLine.assign(line, length);
        ++g_linesSeen;
    }
}

void ShowErrorBox(const char* text, const char* caption) {
    Require(text != nullptr && caption != nullptr, "error box with a null text or caption");
    Require(*text != '\0', "error box with an empty text");
}

void DebugOutput(const char* text) {
    Require(text != nullptr, "null debugger line");
}

}  // namespace

platform::ServiceTable CheckingServices() {
    platform::ServiceTable table = platform::NativeServices();
    table.readProfileString = ReadProfileSwitchOn;
    table.createLogWindow = CreateLogWindow;
    table.appendLogLines = AppendLogLines;
    table.showErrorBox = ShowErrorBox;
    table.debugOutput = DebugOutput;
    return table;
}

std::size_t LogLinesSeen() {
    return g_linesSeen;
}

void ResetLogLinesSeen() {
    g_linesSeen = 0;
    g_firstLine.clear();
    g_lastLine.clear();
}

// The pointer leads into the stored string, so it holds only until a reset or a new first line
// changes that string.
const char* FirstLogLine() {
    return g_firstLine.c_str();
}
const char* LastLogLine() {
    return g_lastLine.c_str();
}

}  // namespace vezavodi::fuzz
