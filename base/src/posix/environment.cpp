// POSIX: the environment's bytes as they are (UTF-8 by convention).
#include "src/environment.h"

#include <cstdlib>

namespace corvane::base::detail {

std::string EnvironmentText(const char* name) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    return value != nullptr ? value : "";
}

}  // namespace corvane::base::detail
