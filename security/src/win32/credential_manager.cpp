// The credential store as generic credentials of the Windows Credential
// Manager: target "VEZAVODI:<key>", the user name as the credential's user,
// the password (UTF-8) as its blob, kept for this user on this machine. Each
// entry is one credential, written in one call.
#include <windows.h>
// windows.h first: wincred.h needs its types.
#include <wincred.h>

#include <optional>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "security/credential_store.h"
#include "src/credential_keys.h"

namespace corvane::security {
namespace {

constexpr std::size_t kMaxPassword = 2048;
constexpr std::string_view kTargetPrefix = "VEZAVODI:";

std::wstring Target(std::string_view key) {
    return base::WideFromUtf8(std::string(kTargetPrefix) + std::string(key));
}

// Reads the thread's last error, so it belongs directly after the failed call, before another
// system call can change it.
StoreResult Failure() {
    return GetLastError() == ERROR_NOT_FOUND ? StoreResult::NotFound : StoreResult::Failed;
}

// Every VEZAVODI credential; freed with the object.
struct Enumerated {
    PCREDENTIALW* list = nullptr;
    DWORD count = 0;
    Enumerated() = default;
    Enumerated(const Enumerated&) = delete;
    Enumerated& operator=(const Enumerated&) = delete;
    ~Enumerated() {
        for (DWORD i = 0; i < count && list != nullptr; ++i) {
            SecureZeroMemory(list[i]->CredentialBlob, list[i]->CredentialBlobSize);
        }
        if (list != nullptr) CredFree(list);
    }
    StoreResult Read() {
        const std::wstring filter = base::WideFromUtf8(std::string(kTargetPrefix) + "*");
        if (CredEnumerateW(filter.c_str(), 0, &count, &list)) return StoreResult::Ok;
        return GetLastError() == ERROR_NOT_FOUND ? StoreResult::Ok : StoreResult::Failed;
    }
};

// The key of a VEZAVODI target, or nothing for another target.
std::optional<std::string> KeyOf(const CREDENTIALW& credential) {
    if (credential.Type != CRED_TYPE_GENERIC) return std::nullopt;
    const std::string target = base::Utf8FromWide(credential.TargetName);
    if (target.compare(0, kTargetPrefix.size(), kTargetPrefix) != 0) return std::nullopt;
    return target.substr(kTargetPrefix.size());
}

bool Write(std::string_view key, std::string_view user, std::string_view password) {
    std::wstring target = Target(key);
    std::wstring wideUser = base::WideFromUtf8(std::string(user));
    std::string blob(password);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = wideUser.data();
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    const bool written = CredWriteW(&credential, 0) != FALSE;
    WipeBytes(blob);
    return written;
}

bool Exists(std::string_view key) {
    PCREDENTIALW found = nullptr;
    if (!CredReadW(Target(key).c_str(), CRED_TYPE_GENERIC, 0, &found)) return false;
    CredFree(found);
    return true;
}

// The older store's privacy passphrase of the host `key` names under its
// current key (it goes when that is taken already): done before each change
// of the host's entries. One look-up, not a walk through every credential.
void MigrateHostOf(std::string_view key) {
    const auto name = ParseEntryName(key).name;
    if (!name) return;
    for (const std::string& old : OldEntryKeys({CredentialKind::SnmpV3Privacy, name->host, {}})) {
        PCREDENTIALW found = nullptr;
        if (!CredReadW(Target(old).c_str(), CRED_TYPE_GENERIC, 0, &found)) continue;
        const std::string user = base::Utf8FromWide(found->UserName);
        const auto current = CurrentKeyOf(old, user);
        const std::size_t size = found->CredentialBlobSize;
        if (current && size <= kMaxPassword) {
            const std::string_view password(reinterpret_cast<const char*>(found->CredentialBlob), size);
            if (Exists(*current) || Write(*current, user, password)) {
                CredDeleteW(Target(old).c_str(), CRED_TYPE_GENERIC, 0);
            }
        }
        SecureZeroMemory(found->CredentialBlob, size);
        CredFree(found);
    }
}

std::optional<std::string> StoredUser(std::string_view key) {
    PCREDENTIALW found = nullptr;
    if (!CredReadW(Target(key).c_str(), CRED_TYPE_GENERIC, 0, &found)) return std::nullopt;
    std::string user = base::Utf8FromWide(found->UserName);
    CredFree(found);
    return user;
}

}  // namespace

StoreResult SaveCredentials(std::string_view key, const Credentials& credentials,
                            std::optional<std::string>* replacedUser) {
    const std::string_view password = credentials.password.Reveal();
    if (!detail::ValidKey(key) || !ValidUserName(credentials.user) || password.size() > kMaxPassword) {
        return StoreResult::BadArgument;
    }
    MigrateHostOf(key);
    const std::optional<std::string> replaced = StoredUser(key);
    if (!Write(key, credentials.user, password)) return StoreResult::Failed;
    if (replacedUser != nullptr) *replacedUser = replaced;
    return StoreResult::Ok;
}

StoreResult LoadCredentials(std::string_view key, Credentials& credentials) {
    if (!detail::ValidKey(key)) return StoreResult::BadArgument;
    PCREDENTIALW found = nullptr;
    if (!CredReadW(Target(key).c_str(), CRED_TYPE_GENERIC, 0, &found)) return Failure();
    const std::size_t size = found->CredentialBlobSize;
    if (size > kMaxPassword) {
        SecureZeroMemory(found->CredentialBlob, size);
        CredFree(found);
        return StoreResult::Failed;
    }
    credentials.user = base::Utf8FromWide(found->UserName);
    credentials.password =
        Secret(std::string_view(reinterpret_cast<const char*>(found->CredentialBlob), size));
    SecureZeroMemory(found->CredentialBlob, size);
    CredFree(found);
    return StoreResult::Ok;
}

StoreResult ForgetCredentials(std::string_view key) {
    if (!detail::ValidKey(key)) return StoreResult::BadArgument;
    MigrateHostOf(key);
    return CredDeleteW(Target(key).c_str(), CRED_TYPE_GENERIC, 0) ? StoreResult::Ok : Failure();
}

namespace detail {

StoreResult ReadStoredKeys(std::vector<StoredKey>& keys) {
    Enumerated all;
    if (const StoreResult result = all.Read(); result != StoreResult::Ok) return result;
    for (DWORD i = 0; i < all.count; ++i) {
        if (const auto key = KeyOf(*all.list[i]))
            keys.push_back({*key, base::Utf8FromWide(all.list[i]->UserName)});
    }
    return StoreResult::Ok;
}

}  // namespace detail

std::string CredentialStoreLocation() {
    return "Windows Credential Manager, generic credentials VEZAVODI:<entry>";
}

}  // namespace corvane::security
