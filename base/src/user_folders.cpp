#include "base/user_folders.h"

#include <cstdlib>
#include <filesystem>

namespace corvane::base {
namespace {

std::string Environment(const char* name) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    return value ? value : "";
}

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::u8path(folder) / std::filesystem::u8path(name)).u8string();
}

}  // namespace

std::string UserFolder(UserFolderKind kind, const char* overrideVariable, const std::string& name) {
    if (std::string folder = Environment(overrideVariable); !folder.empty()) return folder;
    const bool state = kind == UserFolderKind::State;
#if defined(_WIN32)
    if (const std::string profile = Environment(state ? "LOCALAPPDATA" : "APPDATA"); !profile.empty()) {
        return Join(profile, name);
    }
#else
    // Relative XDG paths are to be ignored.
    if (const std::string xdg = Environment(state ? "XDG_STATE_HOME" : "XDG_CONFIG_HOME");
        !xdg.empty() && xdg.front() == '/') {
        return Join(xdg, name);
    }
    if (const std::string home = Environment("HOME"); !home.empty()) {
        return Join(home, (state ? ".local/state/" : ".config/") + name);
    }
#endif
    return "";
}

}  // namespace corvane::base
