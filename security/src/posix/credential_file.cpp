// The credential store as a file of the user's own: one line per entry,
// "<key> <user> <password>", each field percent-encoded. The file is a
// private StoreFile (mode 0600 in a folder nobody else may write, one writer
// at a time, replaced as a whole); a file with a line that is not an entry is
// refused, not rewritten without it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/user_folders.h"
#include "security/credential_store.h"
#include "security/store_file.h"
#include "src/credential_keys.h"

namespace corvane::security {
namespace {

struct Entry {
    std::string key;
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
    return corvane::base::UserFolder(corvane::base::UserFolderKind::Config, "VEZAVODI_CONFIG", "vezavodi");
}

StoreFile File(const std::string& folder) {
    return StoreFile(folder, "credentials", FileReaders::OwnerOnly);
}

// Space separates fields, a newline ends an entry and '%' starts an escape, so none of them may
// appear as they are. Bytes outside printable ASCII are escaped too.
bool Plain(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '%';
}

// Appends to `out`, so fields can be joined in one string. "a b" becomes "a%20b": 0x20 gives the
// digits 2 and 0.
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

// Encode writes capital digits, but small ones are read as well. -1 marks a character that is no
// digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Appends to `out`; on failure it may already hold the part decoded so far.
bool Decode(std::string_view field, std::string& out) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // An escape needs three characters, counting the '%', so a field ending in "%4" is refused
        // before anything past its end is read.
        if (field.size() - i < 3) return false;
        const int high = HexValue(field[i + 1]);
        const int low = HexValue(field[i + 2]);
        if (high < 0 || low < 0) return false;
        // "%C3" gives 12 * 16 + 3 = 195, the byte 0xC3.
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step moves past the '%'.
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
    return Decode(line.substr(0, first), entry.key) &&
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
        Encode(entry.key, text);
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

const Entry* Find(const Entries& entries, std::string_view key) {
    for (const Entry& entry : entries.list) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// Entries of an older store under their current keys; one whose current key
// is taken already goes (the current entry was written after it).
void Migrate(Entries& entries) {
    for (auto entry = entries.list.begin(); entry != entries.list.end();) {
        const auto current = CurrentKeyOf(entry->key, entry->user);
        if (current && Find(entries, *current) != nullptr) {
            WipeBytes(entry->password);
            entry = entries.list.erase(entry);
            continue;
        }
        if (current) entry->key = *current;
        ++entry;
    }
}

// Stores the entry of `key`, replacing the one there was (whose user goes
// to `replacedUser`).
void Put(Entries& entries, const std::string& key, const Credentials& credentials,
         std::optional<std::string>& replacedUser) {
    Entry* slot = nullptr;
    for (Entry& entry : entries.list) {
        if (entry.key == key) slot = &entry;
    }
    if (slot != nullptr) {
        replacedUser = slot->user;
    } else {
        slot = &entries.list.emplace_back();
    }
    slot->key = key;
    slot->user = credentials.user;
    WipeBytes(slot->password);
    slot->password = credentials.password.Reveal();
}

// Removes every entry of `key`: false when there was none.
bool Remove(Entries& entries, const std::string& key) {
    const std::size_t before = entries.list.size();
    for (auto entry = entries.list.begin(); entry != entries.list.end();) {
        if (entry->key == key) {
            WipeBytes(entry->password);
            entry = entries.list.erase(entry);
        } else {
            ++entry;
        }
    }
    return entries.list.size() != before;
}

// The file's entries, for reading; Ok with none when there is no file.
StoreResult ReadEntries(Entries& entries) {
    const std::string folder = Folder();
    if (folder.empty()) return StoreResult::NotFound;
    std::string text;
    FileResult result = File(folder).Read(text);
    if (result == FileResult::Ok) result = ParseEntries(text, entries);
    WipeBytes(text);
    return FromFileResult(result);
}

// One change of the file: its entries, under their current keys, to `edit`.
StoreResult ChangeEntries(const std::function<FileResult(Entries& entries)>& edit) {
    const std::string folder = Folder();
    if (folder.empty()) return StoreResult::Failed;
    return FromFileResult(File(folder).Change([&](std::string& text) {
        Entries entries;
        if (const FileResult parsed = ParseEntries(text, entries); parsed != FileResult::Ok) return parsed;
        Migrate(entries);
        if (const FileResult edited = edit(entries); edited != FileResult::Ok) return edited;
        Rewrite(text, entries);
        return FileResult::Ok;
    }));
}

}  // namespace

StoreResult SaveCredentials(std::string_view key, const Credentials& credentials,
                            std::optional<std::string>* replacedUser) {
    if (!detail::ValidKey(key) || !ValidUserName(credentials.user)) return StoreResult::BadArgument;
    std::optional<std::string> replaced;
    const StoreResult result = ChangeEntries([&](Entries& entries) {
        Put(entries, std::string(key), credentials, replaced);
        return FileResult::Ok;
    });
    if (replacedUser != nullptr) *replacedUser = result == StoreResult::Ok ? replaced : std::nullopt;
    return result;
}

StoreResult LoadCredentials(std::string_view key, Credentials& credentials) {
    if (!detail::ValidKey(key)) return StoreResult::BadArgument;
    Entries entries;
    const StoreResult result = ReadEntries(entries);
    if (result != StoreResult::Ok) return result;
    const Entry* found = Find(entries, key);
    if (found == nullptr) return StoreResult::NotFound;
    credentials.user = found->user;
    credentials.password = Secret(found->password);
    return StoreResult::Ok;
}

StoreResult ForgetCredentials(std::string_view key) {
    if (!detail::ValidKey(key)) return StoreResult::BadArgument;
    return ChangeEntries([&](Entries& entries) {
        return Remove(entries, std::string(key)) ? FileResult::Ok : FileResult::NotFound;
    });
}

namespace detail {

StoreResult ReadStoredKeys(std::vector<StoredKey>& keys) {
    Entries entries;
    const StoreResult result = ReadEntries(entries);
    if (result == StoreResult::NotFound) return StoreResult::Ok;
    if (result != StoreResult::Ok) return result;
    for (const Entry& entry : entries.list) keys.push_back({entry.key, entry.user});
    return StoreResult::Ok;
}

}  // namespace detail

std::string CredentialStoreLocation() {
    const std::string folder = Folder();
    return folder.empty() ? "(no config folder: set HOME or VEZAVODI_CONFIG)" : File(folder).Path();
}

}  // namespace corvane::security
