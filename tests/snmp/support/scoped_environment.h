// An environment variable set for the life of the object, then restored.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace snmpbridge::testing {

class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
        // The old value is copied into a string first, because the pointer from getenv may stop
        // being valid once setenv changes the variable.
        if (const char* before = ::getenv(name_.c_str())) before_ = before;
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        // An empty optional means the variable was unset, which is different from set to "".
        if (before_)
            ::setenv(name_.c_str(), before_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace snmpbridge::testing
