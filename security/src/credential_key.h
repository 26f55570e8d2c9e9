// What both credential stores share: the host as a key, and field checks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::security::detail {

// `host` lower-cased, or nothing when it is empty, longer than 255 bytes, or
// holds spaces or control characters.
std::optional<std::string> HostKey(std::string_view host);

// Whether `user` can be stored: not empty, at most 255 bytes, no control characters.
bool ValidUser(std::string_view user);

}  // namespace corvane::security::detail
