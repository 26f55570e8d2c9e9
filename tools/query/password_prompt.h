// Reading a password from the user without showing it.
#pragma once

#include <optional>

#include "security/secret.h"

namespace vezavodi::query {

// Prints `prompt` on the standard error and reads one line from the standard
// input, with echo off when that is a terminal (a pipe is read as it is).
// Nothing at the end of the input.
std::optional<corvane::security::Secret> ReadPassword(const char* prompt);

}  // namespace vezavodi::query
