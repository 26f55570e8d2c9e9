#include "security/credential_store.h"

namespace corvane::security {

std::string_view StoreResultText(StoreResult result) {
    switch (result) {
        case StoreResult::Ok:
            return "ok";
        case StoreResult::NotFound:
            return "nothing stored under this name";
        case StoreResult::Unprotected:
            return "the credential file may be read by others or is not the user's own regular file, or "
                   "others may write its folder (it must be the user's own, mode 0600, in a folder only "
                   "the user may write)";
        case StoreResult::BadArgument:
            return "not the name of an entry, or a user name empty, too long, or with control characters";
        case StoreResult::Failed:
            return "the credential store could not be read or written";
        case StoreResult::Damaged:
            return "the credential file is damaged (a line that is not an entry) or over 1 MiB: it is "
                   "left as it is; repair or remove it";
    }
    return "unknown";
}

}  // namespace corvane::security
