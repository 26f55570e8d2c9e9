// Win32 implementation of the platform services.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/log_window.h"
#include "platform/win32/module_instance.h"

namespace vezavodi::platform {
namespace {

ModuleHandle LoadLibraryWin32(const char* path) {
    return LoadLibraryA(path);
}

void* ResolveSymbolWin32(ModuleHandle module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void FreeLibraryWin32(ModuleHandle module) {
    if (module != nullptr) FreeLibrary(static_cast<HMODULE>(module));
}

// Global memory, locked for the context's lifetime.
void* AllocateZeroedWin32(std::size_t size) {
    // A moveable block is known by a handle, not an address; the lock gives the address and keeps
    // it from changing.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (memory == nullptr) return nullptr;
    void* pointer = GlobalLock(memory);
    // The caller never sees the handle, so a block that cannot be locked has to be freed here.
    if (pointer == nullptr) GlobalFree(memory);
    return pointer;
}

void ReleaseZeroedWin32(void* pointer) {
    // The handle is recovered from the address, so callers keep only the pointer. The unlock
    // undoes the lock taken at allocation and must precede the free. Where no handle is found,
    // nothing is freed.
    HGLOBAL memory = GlobalHandle(pointer);
    if (memory == nullptr) return;
    GlobalUnlock(memory);
    GlobalFree(memory);
}

void ReadProfileStringWin32(const char* file, const char* section, const char* key, const char* fallback,
                            char* out, std::size_t size) {
    if (out == nullptr || size == 0) return;
    GetPrivateProfileStringA(section, key, fallback, out, static_cast<DWORD>(size), file);
}

void DebugOutputWin32(const char* text) {
    OutputDebugStringA(text);
}

void ShowErrorBoxWin32(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

bool OwnModuleFileNameWin32(char* out, std::size_t size) {
    const DWORD length = GetModuleFileNameA(ModuleInstance(), out, static_cast<DWORD>(size));
    // A path that does not fit is cut and reported as `size`: with size 260, 259 characters pass
    // and a longer path returns 260 and fails. Zero is the call's own failure.
    return length != 0 && length < size;
}

// Every member assigned by name, so that reordering or adding members of
// ServiceTable cannot put a function into the wrong slot.
constexpr ServiceTable NativeTable() {
    ServiceTable table{};
    table.loadLibrary = LoadLibraryWin32;
    table.resolveSymbol = ResolveSymbolWin32;
    table.freeLibrary = FreeLibraryWin32;
    table.allocateZeroed = AllocateZeroedWin32;
    table.releaseZeroed = ReleaseZeroedWin32;
    table.readProfileString = ReadProfileStringWin32;
    table.debugOutput = DebugOutputWin32;
    table.showErrorBox = ShowErrorBoxWin32;
    table.ownModuleFileName = OwnModuleFileNameWin32;
    table.createLogWindow = CreateLogWindowWin32;
    table.appendLogLines = AppendLogLinesWin32;
    return table;
}

constexpr ServiceTable kNative = NativeTable();

}  // namespace

ServiceTable& Services() {
    // A copy that can be changed through the reference; later callers see the change, while
    // kNative keeps the original entries.
    static ServiceTable active = kNative;
    return active;
}

const ServiceTable& NativeServices() {
    return kNative;
}

const char* ConfigProfilePath() {
    // A string literal: valid for the whole process, with nothing to free.
    return "c:\\Corvane.ini";
}

const char* FallbackLibraryPath() {
    return "D:\\ZEDEVUV\\CORVANE.DLL";
}

}  // namespace vezavodi::platform
