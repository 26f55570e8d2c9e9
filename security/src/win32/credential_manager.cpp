// The credential store as generic credentials of the Windows Credential
// Manager: target "VEZAVODI:<host>", the user name as the credential's user,
// the password (UTF-8) as its blob, kept for this user on this machine.
#include <windows.h>
// windows.h first: wincred.h needs its types.
#include <wincred.h>

#include <string>

#include "credential_key.h"
#include "security/credential_store.h"
#include "security/wide_text.h"

namespace corvane::security {
namespace {

// Counts bytes of UTF-8 and is applied both when saving and when loading.
constexpr std::size_t kMaxPassword = 2048;

// The first call measures and the second converts. With -1 as length the size includes the
// terminator, so "ab" measures 3 and is cut to 2. A size of 0 means failure and 1 an empty text;
// both give an empty string.
std::string Narrow(const wchar_t* text) {
    if (text == nullptr) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(size - 1));
    return narrow;
}

std::wstring Target(const std::string& key) {
    return WideFromUtf8("VEZAVODI:" + key);
}

// Reads the thread's last error, so it belongs directly after the failed call, before another
// system call can change it.
StoreResult Failure() {
    return GetLastError() == ERROR_NOT_FOUND ? StoreResult::NotFound : StoreResult::Failed;
}

}  // namespace

StoreResult SaveCredentials(std::string_view host, const Credentials& credentials) {
    const auto key = detail::HostKey(host);
    const std::string_view password = credentials.password.Reveal();
    if (!key || !detail::ValidUser(credentials.user) || password.size() > kMaxPassword) {
        return StoreResult::BadArgument;
    }
    // The credential structure only points to these strings, so they must live until CredWriteW
    // returns. They are not const because its fields are pointers to writable data.
    std::wstring target = Target(*key);
    std::wstring user = WideFromUtf8(credentials.user);
    std::string blob(password);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user.data();
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    // Replaces an existing credential of the same target and type, so saving again updates the
    // password. The outcome is kept in a variable so that the copy of the password is wiped on
    // success and failure alike.
    const bool written = CredWriteW(&credential, 0) != FALSE;
    WipeBytes(blob);
    return written ? StoreResult::Ok : StoreResult::Failed;
}

StoreResult LoadCredentials(std::string_view host, Credentials& credentials) {
    const auto key = detail::HostKey(host);
    if (!key) return StoreResult::BadArgument;
    PCREDENTIALW found = nullptr;
    if (!CredReadW(Target(*key).c_str(), CRED_TYPE_GENERIC, 0, &found)) return Failure();
    const std::size_t size = found->CredentialBlobSize;
    // SaveCredentials never writes a blob this large. It is wiped and freed before the return, and
    // `credentials` stays unchanged.
    if (size > kMaxPassword) {
        SecureZeroMemory(found->CredentialBlob, size);
        CredFree(found);
        return StoreResult::Failed;
    }
    // User name and password are taken out before the system's buffer is wiped and freed. The blob
    // has no terminator, so its size is passed along.
    credentials.user = Narrow(found->UserName);
    credentials.password =
        Secret(std::string_view(reinterpret_cast<const char*>(found->CredentialBlob), size));
    // Has to come before CredFree, after which the memory may no longer be touched.
    SecureZeroMemory(found->CredentialBlob, size);
    CredFree(found);
    return StoreResult::Ok;
}

// Deleting a credential that does not exist gives NotFound, by way of Failure.
StoreResult ForgetCredentials(std::string_view host) {
    const auto key = detail::HostKey(host);
    if (!key) return StoreResult::BadArgument;
    return CredDeleteW(Target(*key).c_str(), CRED_TYPE_GENERIC, 0) ? StoreResult::Ok : Failure();
}

std::string CredentialStoreLocation() {
    return "Windows Credential Manager, generic credentials VEZAVODI:<host>";
}

}  // namespace corvane::security
