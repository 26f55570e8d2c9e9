// Credentials per host, kept where the user's platform keeps them: a generic
// credential of the Windows Credential Manager (target "VEZAVODI:<host>"), or
// on other systems the file "credentials" in the user's config folder
// ($VEZAVODI_CONFIG, else $XDG_CONFIG_HOME/vezavodi or ~/.config/vezavodi),
// a store file (store_file.h) created readable by its owner only and refused
// when anyone else may read it or write its folder.
#pragma once

#include <string>
#include <string_view>

#include "security/secret.h"

namespace corvane::security {

struct Credentials {
    std::string user;
    Secret password;
};

enum class StoreResult {
    Ok,
    NotFound,     // nothing stored for the host (Load, Forget)
    Unprotected,  // the file may be read by others, or is not the user's own regular file,
                  // or others may write its folder
    BadArgument,  // empty host, or a host or user with control characters
    Failed,       // the store could not be read or written (or stayed locked by another writer)
    Damaged,      // the file holds a line that is not an entry, or is over 1 MiB: left as it is
};

// Whether `host` and `user` can be stored (else BadArgument): not empty, at
// most 255 bytes, no control characters, and no spaces in the host.
bool ValidCredentialNames(std::string_view host, std::string_view user);

// Stores `credentials` for `host` (a host name as the user writes it, without
// port), replacing any stored before.
StoreResult SaveCredentials(std::string_view host, const Credentials& credentials);

// The credentials stored for `host`.
StoreResult LoadCredentials(std::string_view host, Credentials& credentials);

// Removes what is stored for `host`.
StoreResult ForgetCredentials(std::string_view host);

// Where the store is, as a user reads it (the file, or the Credential Manager).
std::string CredentialStoreLocation();

// What a result means, for messages.
std::string_view StoreResultText(StoreResult result);

}  // namespace corvane::security
