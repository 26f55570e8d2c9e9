/*
 * Locates sample files relative to the running executable, derives a library path from a PPD path,
 * and tests whether a file opens.
 */
#include "common/bundled_samples.h"

#include <fstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <filesystem>
#endif

namespace vezavodi::tools {
namespace {

// The tool's own folder, with a trailing separator.
std::string ToolFolder() {
#if defined(_WIN32)
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of 0 or MAX_PATH leaves `file` empty; npos + 1 then wraps to 0 and the folder is
    // empty.
    const std::string file(path, length < MAX_PATH ? length : 0);
    return file.substr(0, file.find_last_of("\\/") + 1);
#else
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : self.parent_path()).string() + "/";
#endif
}

}  // namespace

std::string SamplePath(const std::string& fileName) {
#if defined(_WIN32)
    return ToolFolder() + "samples\\" + fileName;
#else
    return ToolFolder() + "samples/" + fileName;
#endif
}

std::string LibraryPathFor(const std::string& ppdPath) {
    // Shorter paths would make the subtraction below wrap around; "production.PPD" becomes
    // "production.RPC".
    if (ppdPath.size() < 3) return ppdPath;
    return ppdPath.substr(0, ppdPath.size() - 3) + "RPC";
}

bool FileReadable(const std::string& path) {
    return std::ifstream(path, std::ios::binary).is_open();
}

}  // namespace vezavodi::tools
