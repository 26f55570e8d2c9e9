// POSIX implementation of the platform services.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/log_window.h"
#include "platform/posix/profile_file.h"

namespace vezavodi::platform {
namespace {

ModuleHandle LoadLibraryPosix(const char* path) {
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* ResolveSymbolPosix(ModuleHandle module, const char* name) {
    return dlsym(module, name);
}

void FreeLibraryPosix(ModuleHandle module) {
    if (module != nullptr) dlclose(module);
}

void* AllocateZeroedPosix(std::size_t size) {
    return std::calloc(1, size);
}

void ReleaseZeroedPosix(void* memory) {
    std::free(memory);
}

// A file's text as read: its bytes, not zeroed before the reads.
// Debugger output goes where VEZAVODI_DEBUG_OUTPUT says: "stderr", or a file
// that is appended to. Unset, it is dropped, as it is on Windows without a
// debugger attached. The variable is read once per process: every export
// writes a line, and looking it up each time would cost more than the export.
const std::string& DebugOutputTarget() {
    static const std::string target = [] {
        const char* value = std::getenv("VEZAVODI_DEBUG_OUTPUT");
        return std::string(value ? value : "");
    }();
    return target;
}

void DebugOutputPosix(const char* text) {
    const std::string& target = DebugOutputTarget();
    if (target.empty() || text == nullptr) return;
    if (target == "stderr") {
        std::fputs(text, stderr);
        return;
    }
    if (FILE* file = std::fopen(target.c_str(), "a")) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

// The error box: on an interactive terminal the message is shown there and the
// caller waits for Enter; otherwise it is written to stderr and the caller goes
// on at once.
void ShowErrorBoxPosix(const char* text, const char* caption) {
    text = text ? text : "";
    caption = caption ? caption : "";
    const int tty = isatty(STDIN_FILENO) ? open("/dev/tty", O_RDWR | O_NOCTTY) : -1;
    if (tty < 0) {
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return;
    }
    const std::string prompt =
        "\n*** " + std::string(caption) + " ***\n" + text + "\n[Press Enter to continue] ";
    (void)!write(tty, prompt.data(), prompt.size());
    char ch = 0;
    while (read(tty, &ch, 1) == 1 && ch != '\n') {
    }
    close(tty);
}

// Any function of this module identifies it to dladdr. Empty when it cannot
// be told.
std::string FindOwnModuleFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FindOwnModuleFile), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    char* absolute = realpath(info.dli_fname, nullptr);
    std::string path = absolute ? absolute : info.dli_fname;
    std::free(absolute);
    return path;
}

// The module's file is told once per process, as the loader keeps it for the
// module's lifetime (resolving it costs a system call per path component,
// and every page-size lookup asks).
bool OwnModuleFileNamePosix(char* out, std::size_t size) {
    static const std::string path = FindOwnModuleFile();
    if (path.empty() || path.size() + 1 > size) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

// Every member assigned by name, so that reordering or adding members of
// ServiceTable cannot put a function into the wrong slot.
constexpr ServiceTable NativeTable() {
    ServiceTable table{};
    table.loadLibrary = LoadLibraryPosix;
    table.resolveSymbol = ResolveSymbolPosix;
    table.freeLibrary = FreeLibraryPosix;
    table.allocateZeroed = AllocateZeroedPosix;
    table.releaseZeroed = ReleaseZeroedPosix;
    table.readProfileString = ReadProfileFileString;
    table.debugOutput = DebugOutputPosix;
    table.showErrorBox = ShowErrorBoxPosix;
    table.ownModuleFileName = OwnModuleFileNamePosix;
    table.createLogWindow = CreateLogWindowPosix;
    table.appendLogLines = AppendLogLinesPosix;
    return table;
}

constexpr ServiceTable kNative = NativeTable();

// VEZAVODI_ROOT plays the part of the Windows drive root, so tests can point
// both fixed paths into a scratch folder. Unset, the paths are absolute.
std::string UnderRoot(const char* relative) {
    const char* root = std::getenv("VEZAVODI_ROOT");
    return std::string(root ? root : "") + relative;
}

}  // namespace

ServiceTable& Services() {
    static ServiceTable active = kNative;
    return active;
}

const ServiceTable& NativeServices() {
    return kNative;
}

// Both paths are fixed for the process at their first use.
const char* ConfigProfilePath() {
    static const std::string path = UnderRoot("/etc/Corvane.ini");
    return path.c_str();
}

const char* FallbackLibraryPath() {
    static const std::string path = UnderRoot("/opt/ZEDEVUV/CORVANE.so");
    return path.c_str();
}

}  // namespace vezavodi::platform
