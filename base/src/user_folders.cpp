#include "base/user_folders.h"

#include <filesystem>

#include "src/environment.h"

namespace corvane::base {
namespace {

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::u8path(folder) / std::filesystem::u8path(name)).u8string();
}

}  // namespace

std::string UserFolder(UserFolderKind kind, const char* overrideVariable, const std::string& name) {
    if (std::string folder = detail::EnvironmentText(overrideVariable); !folder.empty()) return folder;
    const bool state = kind == UserFolderKind::State;
#if defined(_WIN32)
    if (const std::string profile = detail::EnvironmentText(state ? "LOCALAPPDATA" : "APPDATA");
        !profile.empty()) {
        return Join(profile, name);
    }
#else
    // Relative XDG paths are to be ignored.
    if (const std::string xdg = detail::EnvironmentText(state ? "XDG_STATE_HOME" : "XDG_CONFIG_HOME");
        !xdg.empty() && xdg.front() == '/') {
        return Join(xdg, name);
    }
    if (const std::string home = detail::EnvironmentText("HOME"); !home.empty()) {
        return Join(home, (state ? ".local/state/" : ".config/") + name);
    }
#endif
    return "";
}

}  // namespace corvane::base
