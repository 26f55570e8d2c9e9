// Credentials, kept where the user's platform keeps them under the names of
// credential_entries.h: a generic credential of the Windows Credential
// Manager (target "VEZAVODI:<key>"), or on other systems the file
// "credentials" in the user's config folder ($VEZAVODI_CONFIG, else
// $XDG_CONFIG_HOME/vezavodi or ~/.config/vezavodi), a store file
// (store_file.h) created readable by its owner only and refused when anyone
// else may read it or write its folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "security/credential_entries.h"
#include "security/secret.h"

namespace corvane::security {

struct Credentials {
    std::string user;
    Secret password;
};

enum class StoreResult {
    Ok,
    NotFound,     // nothing stored under the name (Load, Forget)
    Unprotected,  // the file may be read by others, or is not the user's own regular file,
                  // or others may write its folder
    BadArgument,  // a name that is not an entry's, or a user with control characters
    Failed,       // the store could not be read or written (or stayed locked by another writer)
    Damaged,      // the file holds a line that is not an entry, or is over 1 MiB: left as it is
};

// The credentials of `name`: its entry, else (SNMPv3) the entry of an older
// store that holds the same user (credential_entries.h).
StoreResult LoadEntry(const EntryName& name, Credentials& credentials);

// Stores `credentials` as the entry of `name` (an SNMPv3 entry holds
// name.user), replacing the one there was; `replacedUser`, when given, gets
// the user the replaced entry held (nothing when there was none).
StoreResult SaveEntry(const EntryName& name, const Credentials& credentials,
                      std::optional<std::string>* replacedUser = nullptr);

// Removes the entry of `name`.
StoreResult ForgetEntry(const EntryName& name);

// An entry as `credentials list` shows it: never its secret.
struct ListedEntry {
    std::string key;                // as stored
    std::string user;               // the user it holds
    std::optional<EntryName> name;  // nothing for a key no look-up uses
};

// Every entry of the store, in the store's order.
StoreResult ListEntries(std::vector<ListedEntry>& entries);

// The store under its keys (EntryKey), for the functions above and for a
// key no look-up uses, which only `credentials forget` names. A change first
// writes the entries of an older store under their current keys
// (CurrentKeyOf): the file all of them, the Credential Manager those of the
// host the change is for.
StoreResult SaveCredentials(std::string_view key, const Credentials& credentials,
                            std::optional<std::string>* replacedUser = nullptr);
StoreResult LoadCredentials(std::string_view key, Credentials& credentials);
StoreResult ForgetCredentials(std::string_view key);

// Where the store is, as a user reads it (the file, or the Credential Manager).
std::string CredentialStoreLocation();

// What a result means, for messages.
std::string_view StoreResultText(StoreResult result);

}  // namespace corvane::security
