/*
 * Checks host and user names before they are stored and turns a host into the key it is stored
 * under, so that lookups ignore ASCII case.
 */
#include "credential_key.h"

#include "security/credential_store.h"

namespace corvane::security::detail {
namespace {

// Counts bytes, not characters.
constexpr std::size_t kMaxField = 255;

bool Control(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

}  // namespace

std::optional<std::string> HostKey(std::string_view host) {
    if (host.empty() || host.size() > kMaxField) return std::nullopt;
    std::string key;
    for (const char c : host) {
        if (Control(c) || c == ' ') return std::nullopt;
        // Lowers ASCII letters only, whatever the locale: "Example.COM" becomes "example.com", and
        // bytes of UTF-8 text stay as they are.
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

bool ValidUser(std::string_view user) {
    if (user.empty() || user.size() > kMaxField) return false;
    for (const char c : user) {
        if (Control(c)) return false;
    }
    return true;
}

}  // namespace corvane::security::detail

namespace corvane::security {

bool ValidCredentialNames(std::string_view host, std::string_view user) {
    return detail::HostKey(host).has_value() && detail::ValidUser(user);
}

}  // namespace corvane::security
