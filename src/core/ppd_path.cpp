/*
 * Takes a PPD path apart by plain text operations, with no look at the file system.
 */
#include "core/ppd_path.h"

#include <cstring>
#include <string_view>

#include "core/text.h"

namespace vezavodi {

bool DeriveLibraryPath(const char* ppdPath, char (&out)[kPathBufferSize]) {
    if (ppdPath == nullptr) return false;
    const std::size_t length = strnlen(ppdPath, kPathBufferSize);
    // At most 255 characters are accepted, as the terminator takes the last byte.
    if (length < 3 || length >= kPathBufferSize) return false;
    std::memset(out, 0, sizeof out);
    std::memcpy(out, ppdPath, length);
    std::memcpy(out + length - 3, "RPC", 3);
    return true;
}

void ExtractBaseName(const char* path, char* out, std::size_t size) {
    std::string_view name = path ? path : "";
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    if (const auto slash = name.find_last_of("\\/"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    // Searched after the directory is gone, so a dot in a folder name does not count. Only the
    // last extension goes: D:\x.y\a.b.PPD gives a.b.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    if (out == nullptr || size == 0) return;
    const std::size_t length = name.size() < size ? name.size() : size - 1;
    std::memcpy(out, name.data(), length);
    out[length] = '\0';
}

}  // namespace vezavodi
