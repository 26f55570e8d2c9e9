#include "debug_output_capture.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "test_files.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vezavodi::test {

#if defined(_WIN32)
namespace {

std::mutex g_mutex;
std::vector<std::string>* g_lines = nullptr;

LONG CALLBACK OnDebugString(EXCEPTION_POINTERS* info) {
    constexpr DWORD kDebugPrint = 0x40010006;  // DBG_PRINTEXCEPTION_C
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode == kDebugPrint && record->NumberParameters >= 2) {
        std::lock_guard guard(g_mutex);
        if (g_lines != nullptr) {
            g_lines->emplace_back(reinterpret_cast<const char*>(record->ExceptionInformation[1]),
                                  static_cast<std::size_t>(record->ExceptionInformation[0]) - 1);
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

std::vector<std::string> g_captured;

}  // namespace

DebugOutputCapture::DebugOutputCapture() {
    std::lock_guard guard(g_mutex);
    g_captured.clear();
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

DebugOutputCapture::DebugOutputCapture() {
    file_ = ScratchFolder().path() + ".debug-output";
    RemoveFile(file_);
    setenv("VEZAVODI_DEBUG_OUTPUT", file_.c_str(), 1);
}

DebugOutputCapture::~DebugOutputCapture() {
    unsetenv("VEZAVODI_DEBUG_OUTPUT");
    RemoveFile(file_);
}

// Every line written ends in a newline.
std::vector<std::string> DebugOutputCapture::Lines() const {
    std::ifstream in(file_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

#endif

}  // namespace vezavodi::test
