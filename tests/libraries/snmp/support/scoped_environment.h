// An environment variable set for the life of the object, then restored.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace snmpbridge::testing {

class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* before = ::getenv(name_.c_str())) before_ = before;
        Set(value.c_str());
    }
    ~ScopedEnvironment() { Set(before_ ? before_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Sets the variable, or removes it when `value` is null.
    void Set(const char* value) const {
#if defined(_WIN32)
        ::_putenv_s(name_.c_str(), value != nullptr ? value : "");
#else
        if (value != nullptr)
            ::setenv(name_.c_str(), value, 1);
        else
            ::unsetenv(name_.c_str());
#endif
    }

    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace snmpbridge::testing
