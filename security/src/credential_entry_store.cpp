// The store by entry names: the current key, the keys of older stores on
// reading, and the listing.
#include <algorithm>

#include "security/credential_store.h"
#include "src/credential_keys.h"

namespace corvane::security {
namespace {

bool UserInName(CredentialKind kind) {
    return kind == CredentialKind::SnmpV3User || kind == CredentialKind::SnmpV3Privacy;
}

// Parsing the key built from the name shows that it can be read back, which ListEntries relies on.
// For the kinds of UserInName, the name and the credentials must agree on the user.
bool Storable(const EntryName& name, const Credentials& credentials) {
    if (!ParseEntryName(EntryKey(name)).name || !ValidUserName(credentials.user)) return false;
    return !UserInName(name.kind) || credentials.user == name.user;
}

}  // namespace

namespace detail {

// Without the unsigned cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char is
// signed and be refused as control characters.
bool ValidKey(std::string_view key) {
    constexpr std::size_t kMaxKey = 600;
    return !key.empty() && key.size() <= kMaxKey && std::none_of(key.begin(), key.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

}  // namespace detail

StoreResult LoadEntry(const EntryName& name, Credentials& credentials) {
    if (!ParseEntryName(EntryKey(name)).name) return StoreResult::BadArgument;
    StoreResult result = LoadCredentials(EntryKey(name), credentials);
    for (const std::string& old : OldEntryKeys(name)) {
        // Older keys are tried only while nothing is found. A damaged or failed read ends the
        // search and is returned, not hidden by an older entry.
        if (result != StoreResult::NotFound) break;
        Credentials stored;
        result = LoadCredentials(old, stored);
        // An older entry of another user counts as missing, so the next old key is tried.
        // `credentials` changes only on a match.
        if (result == StoreResult::Ok && stored.user != name.user) result = StoreResult::NotFound;
        if (result == StoreResult::Ok) credentials = std::move(stored);
    }
    return result;
}

StoreResult SaveEntry(const EntryName& name, const Credentials& credentials,
                      std::optional<std::string>* replacedUser) {
    if (!Storable(name, credentials)) return StoreResult::BadArgument;
    return SaveCredentials(EntryKey(name), credentials, replacedUser);
}

StoreResult ForgetEntry(const EntryName& name) {
    if (!ParseEntryName(EntryKey(name)).name) return StoreResult::BadArgument;
    return ForgetCredentials(EntryKey(name));
}

StoreResult ListEntries(std::vector<ListedEntry>& entries) {
    std::vector<detail::StoredKey> keys;
    const StoreResult result = detail::ReadStoredKeys(keys);
    if (result != StoreResult::Ok) return result;
    for (detail::StoredKey& stored : keys) {
        ListedEntry entry{std::move(stored.key), std::move(stored.user), std::nullopt};
        // The current key serves only to parse the name; `entry.key` stays as stored. An entry
        // whose key gives no name is listed too, with `name` empty.
        const std::optional<std::string> current = CurrentKeyOf(entry.key, entry.user);
        entry.name = ParseEntryName(current ? *current : entry.key).name;
        // For the other kinds, the user comes from the stored entry.
        if (entry.name && !UserInName(entry.name->kind)) entry.name->user = entry.user;
        entries.push_back(std::move(entry));
    }
    return StoreResult::Ok;
}

}  // namespace corvane::security
