/*
 * Replaces selected entries of the native service table with functions that record into the live
 * RecordingPlatform. The table holds plain function pointers, so these reach the object through
 * g_active, which the constructor sets and the destructor clears. Some calls are answered from the
 * object's fields, and others are passed on to the native services after recording.
 */
#include "recording_platform.h"

#include <cstring>
#include <mutex>

#include "platform_text.h"

namespace vezavodi::test {
namespace {

// Not owned. The replacements use it unchecked, so service calls belong within the object's
// lifetime, and one object at a time can receive them.
RecordingPlatform* g_active = nullptr;

void ReadProfile(const char* file, const char* section, const char* key, const char* fallback, char* out,
                 std::size_t size) {
    // Reads of other files are recorded too, before they go to the native service.
    g_active->profileReads.push_back(std::string(file) + "|" + section + "|" + key);
    if (std::string(file) == platform::ConfigProfilePath()) {
        // The lookup uses the key alone; the section appears only in the record. A key that is
        // absent yields the caller's fallback.
        const auto found = g_active->profile.find(key);
        const std::string value = found == g_active->profile.end() ? fallback : found->second;
        CopyCut(value, out, size);
        return;
    }
    platform::NativeServices().readProfileString(file, section, key, fallback, out, size);
}

void DebugOutput(const char* text) {
    g_active->debugLines.emplace_back(text);
}

void ShowErrorBox(const char* text, const char* caption) {
    g_active->errorBoxes.emplace_back(text, caption);
}

bool OwnModuleFileName(char* out, std::size_t size) {
    if (!g_active->moduleFileNameKnown) return false;
    if (g_active->moduleFileName.empty()) return platform::NativeServices().ownModuleFileName(out, size);
    // A path that does not fit with its terminator is refused, not cut: 10 characters need a size
    // of 11.
    if (g_active->moduleFileName.size() + 1 > size) return false;
    CopyCut(g_active->moduleFileName, out, size);
    return true;
}

// Guards windowsCreated, windowLayout and logLines when library threads log at once. The other
// recordings are made without it.
std::mutex g_logMutex;

platform::WindowHandle CreateLogWindow(const platform::LogWindowLayout& layout) {
    std::lock_guard guard(g_logMutex);
    if (!g_active->windowsCanBeCreated) return nullptr;
    ++g_active->windowsCreated;
    g_active->windowLayout = layout;
    // Any non-null value serves as the handle, since AppendLogLines ignores it.
    return g_active;
}

void AppendLogLines(platform::WindowHandle, const char* const* lines, std::size_t count) {
    std::lock_guard guard(g_logMutex);
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i] != nullptr) g_active->logLines.emplace_back(lines[i]);
    }
}

platform::ModuleHandle LoadLibrary(const char* path) {
    // Recorded before the fallback path is refused, so a test can still see that the load was
    // tried.
    g_active->libraryLoads.emplace_back(path);
    if (std::string(path) == platform::FallbackLibraryPath()) return nullptr;
    return platform::NativeServices().loadLibrary(path);
}

void FreeLibrary(platform::ModuleHandle module) {
    // A null module is not counted, so the figure stays comparable with successful loads.
    if (module != nullptr) ++g_active->librariesFreed;
    platform::NativeServices().freeLibrary(module);
}

void* AllocateZeroed(std::size_t size) {
    return g_active->allocationFails ? nullptr : platform::NativeServices().allocateZeroed(size);
}

platform::ServiceTable RecordingServices() {
    // Starting from a copy of the native table leaves every entry not replaced below working
    // natively.
    platform::ServiceTable table = platform::NativeServices();
    table.loadLibrary = LoadLibrary;
    table.freeLibrary = FreeLibrary;
    table.allocateZeroed = AllocateZeroed;
    table.readProfileString = ReadProfile;
    table.debugOutput = DebugOutput;
    table.showErrorBox = ShowErrorBox;
    table.ownModuleFileName = OwnModuleFileName;
    table.createLogWindow = CreateLogWindow;
    table.appendLogLines = AppendLogLines;
    return table;
}

}  // namespace

RecordingPlatform::RecordingPlatform() : scope_(RecordingServices()) {
    g_active = this;
}

RecordingPlatform::~RecordingPlatform() {
    g_active = nullptr;
}

}  // namespace vezavodi::test
