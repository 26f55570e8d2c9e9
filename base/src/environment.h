// The process environment as UTF-8.
#pragma once

#include <string>

namespace corvane::base::detail {

// The value of the environment variable `name` (ASCII) as UTF-8; empty when
// it is not set or `name` is null.
std::string EnvironmentText(const char* name);

}  // namespace corvane::base::detail
