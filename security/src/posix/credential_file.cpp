// The credential store as a file of the user's own: one line per host,
// "<host> <user> <password>", each field percent-encoded. The file is a
// private StoreFile (mode 0600 in a folder nobody else may write, one writer
// at a time, replaced as a whole); a file with a line that is not an entry is
// refused, not rewritten without it.
#include <string>
#include <vector>

#include "credential_key.h"
#include "library_kit/user_folders.h"
#include "security/credential_store.h"
#include "security/store_file.h"

namespace corvane::security {
namespace {

namespace kit = corvane::kit;

struct Entry {
    std::string host;
    std::string user;
    std::string password;
};

// The file's entries; their passwords are wiped when they go.
struct Entries {
    std::vector<Entry> list;
    Entries() = default;
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;
    ~Entries() {
        for (Entry& entry : list) WipeBytes(entry.password);
    }
};

std::string Folder() {
    return kit::UserFolder(kit::UserFolderKind::Config, "VEZAVODI_CONFIG", "vezavodi");
}

StoreFile File(const std::string& folder) {
    return StoreFile(folder, "credentials", FileReaders::OwnerOnly);
}

bool Plain(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '%';
}

void Encode(std::string_view field, std::string& out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (Plain(byte)) {
            out += c;
        } else {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Decode(std::string_view field, std::string& out) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        if (field.size() - i < 3) return false;
        const int high = HexValue(field[i + 1]);
        const int low = HexValue(field[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Splits one line into its three fields; false for a line that is not one.
bool ParseLine(std::string_view line, Entry& entry) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) return false;
    const std::size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return false;
    return Decode(line.substr(0, first), entry.host) &&
           Decode(line.substr(first + 1, second - first - 1), entry.user) &&
           Decode(line.substr(second + 1), entry.password);
}

// The entries of the file's text; Damaged for a line that is not one (empty
// lines aside), so that a change never drops what it cannot read.
FileResult ParseEntries(std::string_view text, Entries& entries) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty()) continue;
        Entry entry;
        const bool parsed = ParseLine(line, entry);
        if (parsed) entries.list.push_back(std::move(entry));
        WipeBytes(entry.password);
        if (!parsed) return FileResult::Damaged;
    }
    return FileResult::Ok;
}

// The file's text for `entries`.
std::string EntriesText(const Entries& entries) {
    std::string text;
    for (const Entry& entry : entries.list) {
        Encode(entry.host, text);
        text += ' ';
        Encode(entry.user, text);
        text += ' ';
        Encode(entry.password, text);
        text += '\n';
    }
    return text;
}

// Replaces `text` by that of `entries`, wiping the old.
void Rewrite(std::string& text, const Entries& entries) {
    WipeBytes(text);
    text = EntriesText(entries);
}

StoreResult FromFileResult(FileResult result) {
    switch (result) {
        case FileResult::Ok:
            return StoreResult::Ok;
        case FileResult::NotFound:
            return StoreResult::NotFound;
        case FileResult::Unprotected:
            return StoreResult::Unprotected;
        case FileResult::TooLarge:
        case FileResult::Damaged:
            return StoreResult::Damaged;
        case FileResult::Busy:
        case FileResult::Failed:
            return StoreResult::Failed;
    }
    return StoreResult::Failed;
}

// Stores the entry of `host`, replacing the one there was.
void Put(Entries& entries, const std::string& host, const Credentials& credentials) {
    Entry* slot = nullptr;
    for (Entry& entry : entries.list) {
        if (entry.host == host) slot = &entry;
    }
    if (slot == nullptr) slot = &entries.list.emplace_back();
    slot->host = host;
    slot->user = credentials.user;
    WipeBytes(slot->password);
    slot->password = credentials.password.Reveal();
}

// Removes every entry of `host`: false when there was none.
bool Remove(Entries& entries, const std::string& host) {
    const std::size_t before = entries.list.size();
    for (auto entry = entries.list.begin(); entry != entries.list.end();) {
        if (entry->host == host) {
            WipeBytes(entry->password);
            entry = entries.list.erase(entry);
        } else {
            ++entry;
        }
    }
    return entries.list.size() != before;
}

}  // namespace

StoreResult SaveCredentials(std::string_view host, const Credentials& credentials) {
    const auto key = detail::HostKey(host);
    if (!key || !detail::ValidUser(credentials.user)) return StoreResult::BadArgument;
    const std::string folder = Folder();
    if (folder.empty()) return StoreResult::Failed;
    return FromFileResult(File(folder).Change([&](std::string& text) {
        Entries entries;
        if (const FileResult parsed = ParseEntries(text, entries); parsed != FileResult::Ok) return parsed;
        Put(entries, *key, credentials);
        Rewrite(text, entries);
        return FileResult::Ok;
    }));
}

StoreResult LoadCredentials(std::string_view host, Credentials& credentials) {
    const auto key = detail::HostKey(host);
    if (!key) return StoreResult::BadArgument;
    const std::string folder = Folder();
    if (folder.empty()) return StoreResult::NotFound;
    std::string text;
    FileResult result = File(folder).Read(text);
    Entries entries;
    if (result == FileResult::Ok) result = ParseEntries(text, entries);
    WipeBytes(text);
    if (result != FileResult::Ok) return FromFileResult(result);
    for (const Entry& entry : entries.list) {
        if (entry.host == *key) {
            credentials.user = entry.user;
            credentials.password = Secret(entry.password);
            return StoreResult::Ok;
        }
    }
    return StoreResult::NotFound;
}

StoreResult ForgetCredentials(std::string_view host) {
    const auto key = detail::HostKey(host);
    if (!key) return StoreResult::BadArgument;
    const std::string folder = Folder();
    if (folder.empty()) return StoreResult::Failed;
    return FromFileResult(File(folder).Change([&](std::string& text) {
        Entries entries;
        if (const FileResult parsed = ParseEntries(text, entries); parsed != FileResult::Ok) return parsed;
        if (!Remove(entries, *key)) return FileResult::NotFound;
        Rewrite(text, entries);
        return FileResult::Ok;
    }));
}

std::string CredentialStoreLocation() {
    const std::string folder = Folder();
    return folder.empty() ? "(no config folder: set HOME or VEZAVODI_CONFIG)" : File(folder).Path();
}

}  // namespace corvane::security
