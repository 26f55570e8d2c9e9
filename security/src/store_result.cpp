/*
 * Turns a store result into a short fixed phrase; the views refer to string literals and so stay
 * valid for the whole program.
 */
#include "security/credential_store.h"

namespace corvane::security {

std::string_view StoreResultText(StoreResult result) {
    switch (result) {
        case StoreResult::Ok:
            return "ok";
        case StoreResult::NotFound:
            return "nothing stored for this host";
        case StoreResult::Unprotected:
            return "the credential file may be read by others (it must be the user's own, mode 0600)";
        case StoreResult::BadArgument:
            return "host or user name empty, too long, or with control characters";
        case StoreResult::Failed:
            return "the credential store could not be read or written";
    }
    // Reached only for a value outside the cases. Leaving out a default label lets compilers warn
    // about an unhandled result.
    return "unknown";
}

}  // namespace corvane::security
