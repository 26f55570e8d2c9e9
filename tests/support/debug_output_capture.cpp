/*
 * Collects debugger output in one of two ways. On Windows a vectored exception handler appends
 * each debug-print exception to a shared list while a capture object lives, with one mutex
 * guarding that list. Elsewhere the output goes to a file set up once per process; a capture
 * remembers the file's size at construction, and Lines reads from that offset on.
 */
#include "debug_output_capture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "test_files.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vezavodi::test {

#if defined(_WIN32)
namespace {

std::mutex g_mutex;
// Null while no capture is active; the handler then drops what it sees.
std::vector<std::string>* g_lines = nullptr;

LONG CALLBACK OnDebugString(EXCEPTION_POINTERS* info) {
    constexpr DWORD kDebugPrint = 0x40010006;  // DBG_PRINTEXCEPTION_C
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode == kDebugPrint && record->NumberParameters >= 2) {
        std::lock_guard guard(g_mutex);
        if (g_lines != nullptr) {
            // The exception carries the text's length with its terminator, then its address. One
            // is taken off so the entry holds the text alone: "abc" arrives with length 4.
            g_lines->emplace_back(reinterpret_cast<const char*>(record->ExceptionInformation[1]),
                                  static_cast<std::size_t>(record->ExceptionInformation[0]) - 1);
        }
    }
    // The exception is only observed here; the search goes on to the other handlers.
    return EXCEPTION_CONTINUE_SEARCH;
}

std::vector<std::string> g_captured;

}  // namespace

DebugOutputCapture::DebugOutputCapture() {
    std::lock_guard guard(g_mutex);
    g_captured.clear();
    // The list is emptied and published before the handler is registered, so the first exception
    // handled already has a place to go.
    g_lines = &g_captured;
    handler_ = AddVectoredExceptionHandler(1, OnDebugString);
}

DebugOutputCapture::~DebugOutputCapture() {
    RemoveVectoredExceptionHandler(handler_);
    std::lock_guard guard(g_mutex);
    g_lines = nullptr;
}

std::vector<std::string> DebugOutputCapture::Lines() const {
    std::lock_guard guard(g_mutex);
    return g_captured;
}

#else

namespace {

// The library reads VEZAVODI_DEBUG_OUTPUT once per process, so it is set for
// the whole test process before main() runs: a file of this process, removed
// at exit.
class ProcessDebugOutputFile {
public:
    ProcessDebugOutputFile()
        : path_(std::filesystem::temp_directory_path() /
                ("vezavodi-debug-output-" + std::to_string(getpid()) + ".txt")) {
        // A file left by an earlier process with the same id would otherwise add old lines.
        RemoveFile(path_.string());
        setenv("VEZAVODI_DEBUG_OUTPUT", path_.c_str(), 1);
    }
    ~ProcessDebugOutputFile() { RemoveFile(path_.string()); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const ProcessDebugOutputFile g_debugOutputFile;

std::uintmax_t CurrentSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // The file may not exist before the first write; that counts as size 0, so reading starts at
    // the beginning.
    return error ? 0 : size;
}

}  // namespace

// Only what is written after construction counts.
DebugOutputCapture::DebugOutputCapture() : file_(g_debugOutputFile.path()) {
    start_ = CurrentSize(file_);
}

DebugOutputCapture::~DebugOutputCapture() = default;

// Every line written ends in a newline.
std::vector<std::string> DebugOutputCapture::Lines() const {
    std::ifstream in(file_);
    in.seekg(static_cast<std::streamoff>(start_));
    std::vector<std::string> lines;
    // getline strips the newline, so it is put back to match the text as written. If the file
    // cannot be opened, the loop ends at once and the result is empty.
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

#endif

}  // namespace vezavodi::test
