// A password or key in memory: wiped when it is destroyed or replaced, and
// with no way to print it, so that it cannot reach a trace or log by accident.
#pragma once

#include <string>
#include <string_view>

namespace corvane::security {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string_view value) : value_(value) {}
    Secret(const Secret& other) : value_(other.value_) {}
    Secret& operator=(const Secret& other);
    Secret(Secret&& other) noexcept : value_(std::move(other.value_)) { other.Wipe(); }
    Secret& operator=(Secret&& other) noexcept;
    ~Secret() { Wipe(); }

    // The value, for the one place that must use it (a hash, a header, a store).
    std::string_view Reveal() const { return value_; }
    bool Empty() const { return value_.empty(); }

private:
    void Wipe() noexcept;
    std::string value_;
};

// Overwrites every byte of `text` where the compiler cannot leave it out.
void WipeBytes(std::string& text) noexcept;

}  // namespace corvane::security
