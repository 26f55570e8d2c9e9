// Where a library of ours keeps what it remembers for the user.
#pragma once

#include <string>

namespace corvane::base {

enum class UserFolderKind {
    State,   // what the library learnt: %LOCALAPPDATA%, $XDG_STATE_HOME or ~/.local/state
    Config,  // what the user set: %APPDATA%, $XDG_CONFIG_HOME or ~/.config
};

// The folder `name` under the user's folder of `kind`; the environment
// variable `overrideVariable`, when set and not empty, names the folder
// itself instead. Empty when the user's folder is unknown.
std::string UserFolder(UserFolderKind kind, const char* overrideVariable, const std::string& name);

}  // namespace corvane::base
