#include "common/page_size_note.h"

#include <string_view>

#include "common/bundled_samples.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace vezavodi::tools {
namespace {

constexpr std::string_view kSeparators = "\\/";

std::string FolderOf(const std::string& file) {
    const std::size_t separator = file.find_last_of(kSeparators);
    return separator == std::string::npos ? std::string() : file.substr(0, separator + 1);
}

}  // namespace

std::string PageSizeFileName(const std::string& ppdPath) {
    std::string_view name = ppdPath;
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);  // a drive
    if (const std::size_t separator = name.find_last_of(kSeparators); separator != std::string_view::npos) {
        name.remove_prefix(separator + 1);
    }
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name.empty() ? "pagesize" : name) + ".pge";
}

std::string LoadedLibraryFolder() {
#if defined(_WIN32)
    const HMODULE library = GetModuleHandleA(VEZAVODI_LIBRARY_FILE_NAME);
    if (library == nullptr) return "";
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(library, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "";
    return FolderOf(std::string(path, length));
#else
    // Already loaded (the tool links it): this only finds it, and the
    // reference taken is given back at once.
    void* library = dlopen(VEZAVODI_LIBRARY_FILE_NAME, RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return "";
    const link_map* map = nullptr;
    std::string folder;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
        folder = FolderOf(map->l_name);
    }
    dlclose(library);
    return folder;
#endif
}

std::optional<std::string> MissingPageSizeFileNote(const std::string& ppdPath,
                                                   const std::string& libraryFolder) {
    if (libraryFolder.empty()) return std::nullopt;
    const std::string name = PageSizeFileName(ppdPath);
    if (FileReadable(libraryFolder + name)) return std::nullopt;
    return "no page-size file " + name + " beside VEZAVODI (" + libraryFolder +
           "); page sizes are empty";
}

}  // namespace vezavodi::tools
