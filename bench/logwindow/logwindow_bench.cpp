// vezavodi_logwindow_bench: how many lines per second the log window takes.
//
// Binds a copy of the simulated controller beside this program (LOGBENCH.RPC),
// runs a traced query (Attribute_GetNumTrays) over and over for a few seconds
// with the log window on, and counts the lines the window's list received.
// The "ShowLogWindow=on" switch must be set in c:\Corvane.ini beforehand
// (scripts/bench-logwindow.sh does that in a throw-away Wine prefix).
//
//   vezavodi_logwindow_bench [seconds]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "corvanesim/corvane_sim_control.h"
#include "vezavodi.h"

namespace {

constexpr const char* kLogWindowTitle = "RiZo Log Window";

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Keeps the window responsive between queries.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

LRESULT LineCount(HWND window) {
    return SendMessageA(window, LB_GETCOUNT, 0, 0);
}

// The simulator records every call as text by default; switched off so the
// measurement is the log window's.
void StopCallRecording(const std::string& libraryPath) {
    HMODULE simulator = LoadLibraryA(libraryPath.c_str());
    if (simulator == nullptr) return;
    corvanesim::ControlFunctions control;
    if (corvanesim::BindControlFunctions(simulator, control)) control.SetCallRecording(0);
    FreeLibrary(simulator);
}

int Fail(const char* what) {
    std::fprintf(stderr, "vezavodi_logwindow_bench: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const double duration = argc > 1 ? std::atof(argv[1]) : 3.0;
    const std::string folder = ProgramFolder();
    const std::string library = folder + "LOGBENCH.RPC";
    if (folder.empty() || !CopyFileA((folder + "corvanesim.dll").c_str(), library.c_str(), FALSE)) {
        return Fail("cannot copy corvanesim.dll beside the program");
    }
    VEZAVODI_HANDLE handle = nullptr;
    if (VezAvodi_Initialize(&handle, (folder + "LOGBENCH.PPD").c_str()) != QUERY_RESULT_OK ||
        VezAvodi_Connect(&handle, "localhost", nullptr) != QUERY_RESULT_OK ||
        Attribute_OpenSession(&handle, nullptr, nullptr) != QUERY_RESULT_OK) {
        return Fail("cannot open an attribute session on the simulator");
    }
    StopCallRecording(library);

    int32_t trays = 0;
    Attribute_GetNumTrays(&handle, &trays);  // creates the window
    HWND window = FindWindowA(nullptr, kLogWindowTitle);
    if (window == nullptr) return Fail("no log window: is ShowLogWindow=on in c:\\Corvane.ini?");
    const LRESULT before = LineCount(window);
    Attribute_GetNumTrays(&handle, &trays);
    const LRESULT linesPerQuery = LineCount(window) - before;

    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const LRESULT startLines = LineCount(window);
    long queries = 0;
    do {
        Attribute_GetNumTrays(&handle, &trays);
        ++queries;
        if (queries % 16 == 0) PumpMessages();
        QueryPerformanceCounter(&now);
    } while (Seconds(start, now, frequency) < duration);
    const double elapsed = Seconds(start, now, frequency);
    const LRESULT lines = LineCount(window) - startLines;

    std::printf(
        "log window: %ld lines in %.2f s = %.0f lines per second "
        "(%ld traced queries of %ld lines; %ld lines in the window at the end)\n",
        static_cast<long>(lines), elapsed, static_cast<double>(lines) / elapsed, queries,
        static_cast<long>(linesPerQuery), static_cast<long>(LineCount(window)));
    Attribute_CloseSession(&handle);
    VezAvodi_Disconnect(&handle);
    VezAvodi_Terminate(&handle);
    DeleteFileA(library.c_str());
    return lines > 0 ? 0 : 1;
}
