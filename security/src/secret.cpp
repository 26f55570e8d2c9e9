/*
 * Overwrites sensitive text with zeros, and makes both assignments of a secret wipe the old value
 * before they take the new one.
 */
#include "security/secret.h"

namespace corvane::security {

void WipeBytes(std::string& text) noexcept {
    // Writes through a volatile pointer are not dropped by the compiler, though the text is
    // cleared right after.
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

Secret& Secret::operator=(const Secret& other) {
    if (this != &other) {
        Wipe();
        value_ = other.value_;
    }
    return *this;
}

Secret& Secret::operator=(Secret&& other) noexcept {
    if (this != &other) {
        Wipe();
        value_ = std::move(other.value_);
        // A moved-from string may still hold characters, so the source is wiped too.
        other.Wipe();
    }
    return *this;
}

void Secret::Wipe() noexcept {
    WipeBytes(value_);
}

}  // namespace corvane::security
