// The operating-system services VEZAVODI uses, behind one small interface.
//
// Exactly one implementation (win32/ or posix/) is built. Every call goes
// through the replaceable table returned by Services(), so tests can record
// or fail any service by swapping one member (see ScopedServices).
#pragma once

#include <cstddef>

namespace vezavodi::platform {

using ModuleHandle = void*;
using WindowHandle = void*;

// Geometry and title of the log window.
struct LogWindowLayout {
    const char* title;
    int x;
    int y;
    int width;
    int height;
};

struct ServiceTable {
    // Run-time library loading; null on failure.
    ModuleHandle (*loadLibrary)(const char* path);
    void* (*resolveSymbol)(ModuleHandle module, const char* name);
    void (*freeLibrary)(ModuleHandle module);

    // Zero-filled memory for a query context; null on failure.
    void* (*allocateZeroed)(std::size_t size);
    void (*releaseZeroed)(void* memory);

    // Reads one profile-file value into `out` (cut to size - 1 characters and
    // terminated), or `fallback` when the file, section or key is missing.
    void (*readProfileString)(const char* file, const char* section, const char* key,
                              const char* fallback, char* out, std::size_t size);

    // Debugger output (never blocks).
    void (*debugOutput)(const char* text);

    // Modal error message: blocks until acknowledged where possible.
    void (*showErrorBox)(const char* text, const char* caption);

    // Full path of VEZAVODI's own module file; false when it cannot be told or
    // does not fit `size` bytes.
    bool (*ownModuleFileName)(char* out, std::size_t size);

    // The log window: created visible (null on failure). appendLogLines adds
    // `count` lines in order as one block: lines of a call on another thread
    // never come between them.
    WindowHandle (*createLogWindow)(const LogWindowLayout& layout);
    void (*appendLogLines)(WindowHandle window, const char* const* lines, std::size_t count);
};

// The table in use. Starts as the native implementation.
ServiceTable& Services();

// The native implementation of this platform.
const ServiceTable& NativeServices();

// Where the configuration profile file lives ("c:\Corvane.ini" on Windows).
const char* ConfigProfilePath();

// The communication library tried when no PPD path gives one.
const char* FallbackLibraryPath();

// Replaces the service table for one scope and restores it afterwards.
class ScopedServices {
public:
    explicit ScopedServices(const ServiceTable& replacement) : saved_(Services()) {
        Services() = replacement;
    }
    ~ScopedServices() { Services() = saved_; }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    ServiceTable saved_;
};

}  // namespace vezavodi::platform
