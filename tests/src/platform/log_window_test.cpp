// The platforms' log windows, switched on and fed by the call trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "diag/log_line.h"
#include "diag/trace.h"
#include "platform/platform.h"
#include "platform_text.h"
#include "recording_platform.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/posix/log_window.h"
#endif

namespace vezavodi {
namespace {

// The native services, with "ShowLogWindow" read as "on".
platform::ServiceTable SwitchedOn() {
    platform::ServiceTable table = platform::NativeServices();
    table.readProfileString = [](const char*, const char*, const char* key, const char* fallback, char* out,
                                 std::size_t size) {
        test::CopyCut(std::string(key) == "ShowLogWindow" ? "on" : fallback, out, size);
    };
    return table;
}

// The two records of one call, before and after it.
void TraceOneCall() {
    TraceRecord record;
    record.CallerName = "Attribute_GetNumTrays";
    record.CallLabel = "fnATTR_GetAttributeValues";
    record.szKey = "vidInputNumOfTrays";
    record.Phase = kTraceBefore;
    TraceCall(record);
    record.Phase = kTraceAfter;
    record.Result = -19;
    TraceCall(record);
}

// The lines the two records make, as the recording platform receives them.
std::vector<std::string> RecordedLinesOfOneCall() {
    ResetLogStateForTesting();
    test::RecordingPlatform recording;
    recording.profile["ShowLogWindow"] = "on";
    TraceOneCall();
    ResetLogStateForTesting();
    return recording.logLines;
}

// Call after the window in use has been taken: the log state is reset.
void ExpectTwoRecordsInCallOrder(const std::vector<std::string>& lines) {
    EXPECT_EQ(lines, RecordedLinesOfOneCall());
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], std::string(63, '.'));
    EXPECT_EQ(lines[1], "Inside Function Attribute_GetNumTrays .");
    EXPECT_EQ(lines[2], "About to call fnATTR_GetAttributeValues .");
    EXPECT_EQ(lines[11], "        szKey = vidInputNumOfTrays");
    EXPECT_EQ(lines[15], "}");
    EXPECT_EQ(lines[16], std::string(63, '.'));
    EXPECT_EQ(lines[18], "After calling fnATTR_GetAttributeValues , return value is -19");
    EXPECT_EQ(lines[31], "}");
}

// Records traced by many threads at once: each thread traces the records of
// its own caller ("Thread 3"), with its handle blocks, over and over.
#if defined(_WIN32)
// The list box takes only some tens of lines per second under Wine.
constexpr int kTracingThreads = 4;
constexpr int kCallsPerThread = 2;
#else
constexpr int kTracingThreads = 8;
constexpr int kCallsPerThread = 40;
#endif

void TraceCallsOfThread(int thread) {
    const std::string caller = "Thread " + std::to_string(thread);
    CorvaneServerHandle server{};
    AttributeHandle attribute{};
    attribute.SecureHandle = thread;
    attribute.Server = &server;
    TraceRecord record;
    record.CallerName = caller.c_str();
    record.CallLabel = "fnATTR_GetAttributeValues";
    record.Server = &server;
    record.Attribute = &attribute;
    for (int call = 0; call < kCallsPerThread; ++call) {
        record.Phase = kTraceBefore;
        TraceCall(record);
        record.Phase = kTraceAfter;
        TraceCall(record);
    }
}

// The lines of one thread's record before the call, as one thread alone logs them.
std::vector<std::string> LoneRecordOfThread(int thread) {
    ResetLogStateForTesting();
    test::RecordingPlatform recording;
    recording.profile["ShowLogWindow"] = "on";
    TraceCallsOfThread(thread);
    ResetLogStateForTesting();
    const auto end =
        std::find(recording.logLines.begin() + 1, recording.logLines.end(), std::string(63, '.'));
    return {recording.logLines.begin(), end};
}

// Every record in `lines` is whole: the lines from one row of dots to the next
// are exactly a lone record of the thread its second line names (the record
// after the call differs from the one before only in its third line).
void ExpectEveryRecordWhole(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> lone;
    for (int thread = 0; thread < kTracingThreads; ++thread) lone.push_back(LoneRecordOfThread(thread));
    const std::size_t size = lone.front().size();
    ASSERT_EQ(lines.size(), size * kTracingThreads * kCallsPerThread * 2);
    int mixed = 0;
    for (std::size_t first = 0; first < lines.size(); first += size) {
        std::vector<std::string> record(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                        lines.begin() + static_cast<std::ptrdiff_t>(first + size));
        const std::size_t name = record[1].find("Thread ");
        const int thread = name == std::string::npos ? -1 : std::atoi(record[1].c_str() + name + 7);
        if (thread < 0 || thread >= kTracingThreads) {
            ++mixed;
            continue;
        }
        const std::vector<std::string>& expected = lone[static_cast<std::size_t>(thread)];
        record[2] = expected[2];
        if (record != expected) ++mixed;
    }
    EXPECT_EQ(mixed, 0) << "records whose lines were mixed with another thread's";
}

#if defined(_WIN32)

std::vector<std::string> ListBoxLines(HWND window) {
    std::vector<std::string> lines;
    const LRESULT count = SendMessageA(window, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(SendMessageA(window, LB_GETTEXTLEN, i, 0)), '\0');
        SendMessageA(window, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        lines.push_back(text);
    }
    return lines;
}

// Closes the window as its user would; its thread ends with it.
void CloseLogWindow(HWND window) {
    SendMessageA(window, WM_CLOSE, 0, 0);
}

TEST(Win32LogWindow, ListBoxShowsBothRecordsOfACallInCourier) {
    ResetLogStateForTesting();
    {
        platform::ScopedServices scope(SwitchedOn());
        TraceOneCall();
    }
    // The window this process made, checked by class and title: other test
    // processes on the same desktop may have log windows of their own open.
    HWND window = static_cast<HWND>(LogWindowForTesting());
    ASSERT_NE(window, nullptr);
    char className[32] = {};
    char title[64] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STRCASEEQ(className, "LISTBOX");
    EXPECT_STREQ(title, "RiZo Log Window");
    EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());

    // Wine reads the style back without WS_VSCROLL and with WS_CLIPSIBLINGS.
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    EXPECT_EQ(style & ~(WS_VSCROLL | WS_CLIPSIBLINGS), 0x10EF0000u & ~WS_VSCROLL);

    RECT rect{};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 400);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_LE(rect.bottom - rect.top, 420);  // list boxes snap to whole lines
    EXPECT_GT(rect.bottom - rect.top, 300);

    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTA described{};
    ASSERT_EQ(GetObjectA(font, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_STREQ(described.lfFaceName, "Courier");
    EXPECT_EQ(described.lfWeight, 400);
    EXPECT_EQ(described.lfPitchAndFamily, FIXED_PITCH);
    EXPECT_EQ(described.lfHeight, 0);
    EXPECT_EQ(described.lfCharSet, ANSI_CHARSET);
    HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "set means variable pitch";
    SelectObject(dc, previous);
    ReleaseDC(window, dc);

    ExpectTwoRecordsInCallOrder(ListBoxLines(window));

    if (const char* pause = std::getenv("VEZAVODI_LOG_WINDOW_PAUSE_MS")) Sleep(std::atoi(pause));
    CloseLogWindow(window);
    EXPECT_FALSE(IsWindow(window));
    ResetLogStateForTesting();
}

// The window's blocks reach its own thread as messages, one whole block at a
// time, whichever thread sends them.
TEST(Win32LogWindow, RecordsOfManyThreadsStayWhole) {
    ResetLogStateForTesting();
    HWND window = nullptr;
    {
        platform::ScopedServices scope(SwitchedOn());
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kTracingThreads; ++thread)
            threads.emplace_back(TraceCallsOfThread, thread);
        for (auto& thread : threads) thread.join();
        window = static_cast<HWND>(LogWindowForTesting());
    }
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> lines = ListBoxLines(window);
    CloseLogWindow(window);
    ResetLogStateForTesting();
    ExpectEveryRecordWhole(lines);
}

// The window outlives the thread whose line made it: the lines of a thread
// traced after that one has ended land in the same window, in order.
TEST(Win32LogWindow, WindowOutlivesTheThreadThatMadeIt) {
    ResetLogStateForTesting();
    platform::ScopedServices scope(SwitchedOn());
    std::thread([] { LogLine("from a thread that has ended since"); }).join();
    HWND window = static_cast<HWND>(LogWindowForTesting());
    ASSERT_NE(window, nullptr);
    std::thread([] { LogLine("from a later thread"); }).join();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(ListBoxLines(window),
              (std::vector<std::string>{"from a thread that has ended since", "from a later thread"}));
    CloseLogWindow(window);
    ResetLogStateForTesting();
}

#else

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// One environment variable set or removed for a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) saved_ = old;
        had_ = old != nullptr;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (had_) {
            setenv(name_, saved_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// A fresh $XDG_RUNTIME_DIR; no X display.
class PosixLogWindow : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/vezavodi-runtime.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        runtime.emplace("XDG_RUNTIME_DIR", folder.c_str());
        if (const char* display = std::getenv("DISPLAY")) originalDisplay = display;
        noDisplay.emplace("DISPLAY", nullptr);
    }
    void TearDown() override {
        noDisplay.reset();
        runtime.reset();
        rmdir(folder.c_str());
    }

    static constexpr platform::LogWindowLayout kLayout = {"RiZo Log Window", 400, 50, 800, 420};

    std::string folder;
    std::string originalDisplay;
    std::optional<ScopedEnvironment> runtime;
    std::optional<ScopedEnvironment> noDisplay;
};

TEST_F(PosixLogWindow, WithoutDisplayLinesGoToAPrivateFileInOrder) {
    platform::WindowHandle window = platform::CreateLogWindowPosix(kLayout);
    ASSERT_NE(window, nullptr);
    const std::string path = platform::LogWindowFilePosix(window);
    EXPECT_EQ(path.rfind(folder + "/", 0), 0u) << path;
    EXPECT_EQ(platform::LogWindowViewerPosix(window), -1);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string longest(255, 'x');
    const char* const lines[] = {"first", "", nullptr, "fourth"};
    platform::AppendLogLinesPosix(window, lines, 4);
    const char* const last = longest.c_str();
    platform::AppendLogLinesPosix(window, &last, 1);
    EXPECT_EQ(FileLines(path), (std::vector<std::string>{"first", "", "fourth", longest}));
    platform::CloseLogWindowPosix(window);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(PosixLogWindow, UnusableRuntimeFolderFallsBackToTmp) {
    ScopedEnvironment missing("XDG_RUNTIME_DIR", "/nonexistent/folder");
    platform::WindowHandle window = platform::CreateLogWindowPosix(kLayout);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::LogWindowFilePosix(window).rfind("/tmp/rizo-log-window-", 0), 0u);
    platform::CloseLogWindowPosix(window);
}

TEST_F(PosixLogWindow, SwitchedOnTraceFillsTheFile) {
    ResetLogStateForTesting();
    {
        platform::ScopedServices scope(SwitchedOn());
        TraceOneCall();
    }
    platform::WindowHandle window = LogWindowForTesting();
    ASSERT_NE(window, nullptr);
    ExpectTwoRecordsInCallOrder(FileLines(platform::LogWindowFilePosix(window)));
    platform::CloseLogWindowPosix(window);
    ResetLogStateForTesting();
}

TEST_F(PosixLogWindow, RecordsOfManyThreadsStayWhole) {
    ResetLogStateForTesting();
    platform::WindowHandle window = nullptr;
    {
        platform::ScopedServices scope(SwitchedOn());
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kTracingThreads; ++thread)
            threads.emplace_back(TraceCallsOfThread, thread);
        for (auto& thread : threads) thread.join();
        window = LogWindowForTesting();
    }
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> lines = FileLines(platform::LogWindowFilePosix(window));
    platform::CloseLogWindowPosix(window);
    ResetLogStateForTesting();
    ExpectEveryRecordWhole(lines);
}

std::string ShellOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        pclose(pipe);
    }
    return output;
}

int Field(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

// Runs only when asked for (VEZAVODI_TEST_XTERM set): the xterm_log_window
// test runs it under xvfb-run, so that no window opens on a developer's screen.
TEST_F(PosixLogWindow, WithDisplayAnXtermShowsTheFile) {
    if (std::getenv("VEZAVODI_TEST_XTERM") == nullptr || originalDisplay.empty()) {
        GTEST_SKIP() << "needs VEZAVODI_TEST_XTERM and an X display";
    }
    ScopedEnvironment withDisplay("DISPLAY", originalDisplay.c_str());
    if (ShellOutput("command -v xterm && command -v xwininfo").empty())
        GTEST_SKIP() << "no xterm or xwininfo";

    platform::WindowHandle window = platform::CreateLogWindowPosix(kLayout);
    ASSERT_NE(window, nullptr);
    const long viewer = platform::LogWindowViewerPosix(window);
    ASSERT_GT(viewer, 0);
    const std::string dots(63, '.');
    const char* const lines[] = {dots.c_str(), "Inside Function Attribute_GetNumTrays ."};
    platform::AppendLogLinesPosix(window, lines, 2);

    std::string info;
    for (int i = 0; i < 100 && Field(info, "Height:") < 100; ++i) {  // mapped at full size
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        info = ShellOutput("xwininfo -name 'RiZo Log Window' 2>/dev/null");
    }
    ASSERT_GT(Field(info, "Width:"), 0) << "no window titled RiZo Log Window";
    EXPECT_NEAR(Field(info, "Absolute upper-left X:"), 400, 2);
    EXPECT_NEAR(Field(info, "Absolute upper-left Y:"), 50, 2);
    EXPECT_NEAR(Field(info, "Width:"), 800, 40);
    EXPECT_NEAR(Field(info, "Height:"), 420, 40);
    if (const char* shot = std::getenv("VEZAVODI_TEST_SCREENSHOT")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ShellOutput(std::string("xwd -root -silent | convert xwd:- png:'") + shot + "'");
    }

    platform::CloseLogWindowPosix(window);
    bool reaped = false;  // gone, not left as a zombie
    for (int i = 0; i < 100 && !reaped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reaped = kill(static_cast<pid_t>(viewer), 0) != 0;
    }
    EXPECT_TRUE(reaped);
}

#endif

}  // namespace
}  // namespace vezavodi
