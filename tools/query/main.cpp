// vezavodi-query: asks a print controller about its printer through VEZAVODI,
// the way a driver's user interface does.
#include <cstdio>
#include <string>

#include "vezavodi.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>

#include <filesystem>
#endif

namespace {

// The bundled sample printer's PPD beside the tool: its communication library
// (the simulated controller) sits beside it as production.RPC.
std::string DefaultPpdPath() {
#if defined(_WIN32)
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "samples\\production.PPD";
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() +
           "/samples/production.PPD";
#endif
}

int Fail(const char* what, int32_t result) {
    std::fprintf(stderr, "vezavodi-query: %s failed with 0x%08X\n", what, static_cast<unsigned>(result));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string ppd = argc > 1 ? argv[1] : DefaultPpdPath();
    const char* server = argc > 2 ? argv[2] : "localhost";
    VEZAVODI_HANDLE handle = nullptr;
    if (int32_t r = VezAvodi_Initialize(&handle, ppd.c_str()); r != QUERY_RESULT_OK) return Fail("initialize", r);
    int status = 0;
    if (int32_t r = VezAvodi_Connect(&handle, server, nullptr); r != QUERY_RESULT_OK) {
        status = Fail("connect", r);
    } else {
        std::printf("Connected to %s\n", server);
        VezAvodi_Disconnect(&handle);
    }
    VezAvodi_Terminate(&handle);
    return status;
}
