#include "src/tls/openssl/system_trust.h"

#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::net::tls {
namespace {

// The value of environment variable `name`, or `fallback` when it is unset or empty.
std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `name` is a hashed certificate entry ("1a2b3c4d.0"): eight hex
// digits, a dot and a number.
bool IsHashName(std::string_view name) {
    constexpr std::size_t kHashDigits = 8;
    if (name.size() < kHashDigits + 2 || name[kHashDigits] != '.') return false;
    const std::string_view hash = name.substr(0, kHashDigits);
    const std::string_view number = name.substr(kHashDigits + 1);
    return std::all_of(hash.begin(), hash.end(), IsHexDigit) &&
           std::all_of(number.begin(), number.end(), IsDigit);
}

// Whether one of the folders of `folders` (separated as OpenSSL separates
// them) holds hashed entries a lookup by subject name can find.
bool HasHashedFolder(std::string_view folders) {
    constexpr char kSeparator = ':';
    while (!folders.empty()) {
        const std::size_t end = folders.find(kSeparator);
        const std::filesystem::path folder(std::string(folders.substr(0, end)));
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), last; !error && entry != last;
             entry.increment(error)) {
            if (IsHashName(entry->path().filename().string())) return true;
        }
        if (end == std::string_view::npos) break;
        folders.remove_prefix(end + 1);
    }
    return false;
}

bool AddHashedFolders(X509_STORE* store, const std::string& folders) {
    X509_LOOKUP* lookup = X509_STORE_add_lookup(store, X509_LOOKUP_hash_dir());
    return lookup != nullptr && X509_LOOKUP_add_dir(lookup, folders.c_str(), X509_FILETYPE_PEM) == 1;
}

bool AddFile(X509_STORE* store, const std::string& file) {
    X509_LOOKUP* lookup = X509_STORE_add_lookup(store, X509_LOOKUP_file());
    return lookup != nullptr && X509_LOOKUP_load_file(lookup, file.c_str(), X509_FILETYPE_PEM) == 1;
}

// Whether `path` is `builtIn` itself (through links).
bool IsSame(const std::string& path, const char* builtIn) {
    std::error_code error;
    return std::filesystem::equivalent(path, builtIn, error) && !error;
}

}  // namespace

bool AddSystemTrust(SSL_CTX* context) {
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    if (store == nullptr) return false;
    const std::string folders = Setting(X509_get_default_cert_dir_env(), X509_get_default_cert_dir());
    const bool hashed = HasHashedFolder(folders) && AddHashedFolders(store, folders);
    const std::string file = Setting(X509_get_default_cert_file_env(), X509_get_default_cert_file());
    bool added = hashed;
    // A bundle is parsed whole, so it is read only where the folder cannot
    // stand in for it: the system's hashed folder holds what its built-in
    // bundle holds, but not what a file of the user's own does.
    const bool folderHoldsFile =
        hashed && IsSame(folders, X509_get_default_cert_dir()) && IsSame(file, X509_get_default_cert_file());
    if (!folderHoldsFile) added = AddFile(store, file) || added;
    ERR_clear_error();  // a missing file or folder is no error of the connection
    return added;
}

}  // namespace corvane::net::tls
