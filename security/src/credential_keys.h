// What both platform stores share: which keys they take, and the listing of
// their keys that ListEntries reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "security/credential_store.h"

namespace corvane::security::detail {

// Whether `key` can be stored: 1 to 600 bytes, no control characters.
bool ValidKey(std::string_view key);

struct StoredKey {
    std::string key;
    std::string user;
};

// The key and user of every entry, in the store's order.
StoreResult ReadStoredKeys(std::vector<StoredKey>& keys);

}  // namespace corvane::security::detail
