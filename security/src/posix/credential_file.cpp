// The credential store as a file of the user's own: one line per host,
// "<host> <user> <password>", each field percent-encoded. The file is
// replaced as a whole (a new file of mode 0600 renamed over it), and read
// only when it is a regular file of this user that nobody else may read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "credential_key.h"
#include "library_kit/user_folders.h"
#include "security/credential_store.h"

namespace corvane::security {
namespace {

namespace kit = corvane::kit;

// 1048576 bytes; a larger file is reported as Failed without being read.
constexpr std::size_t kMaxFileSize = 1 << 20;

struct Entry {
    std::string host;
    std::string user;
    std::string password;
};

// The file's entries; their passwords and the text read are wiped when they go.
struct Entries {
    std::vector<Entry> list;
    // Wiped as well because it holds the passwords in encoded form, which anyone can decode.
    std::string text;
    ~Entries() {
        for (Entry& entry : list) WipeBytes(entry.password);
        WipeBytes(text);
    }
};

// May be empty when no config folder is known, so callers test for that before they build a path.
std::string Folder() {
    return kit::UserFolder(kit::UserFolderKind::Config, "VEZAVODI_CONFIG", "vezavodi");
}

std::string FilePath(const std::string& folder) {
    return folder + "/credentials";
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
    // Exactly two spaces must be present, which holds for each line WriteEntries makes because
    // Encode escapes spaces. An empty password leaves nothing after the second space and is still
    // valid.
    const std::size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return false;
    return Decode(line.substr(0, first), entry.host) &&
           Decode(line.substr(first + 1, second - first - 1), entry.user) &&
           Decode(line.substr(second + 1), entry.password);
}

// Reads the file into `entries` (lines that are not entries are skipped):
// NotFound when there is none, Unprotected when it is not a private regular
// file of this user.
StoreResult ReadEntries(const std::string& path, Entries& entries) {
    // With O_NOFOLLOW, opening fails with ELOOP when the file itself is a symbolic link, which is
    // reported below as Unprotected.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return StoreResult::NotFound;
        return errno == ELOOP ? StoreResult::Unprotected : StoreResult::Failed;
    }
    struct stat status {};
    StoreResult result = StoreResult::Ok;
    // Checks the open descriptor and not the path, so the file examined is the same one that is
    // read, even if the name is replaced in between.
    if (::fstat(fd, &status) != 0) {
        result = StoreResult::Failed;
    } else if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        // The mask 077 covers all bits for group and others: mode 0640 leaves 040 and is refused,
        // 0600 leaves 0.
        result = StoreResult::Unprotected;
    } else if (static_cast<std::size_t>(status.st_size) > kMaxFileSize) {
        result = StoreResult::Failed;
    } else {
        entries.text.resize(static_cast<std::size_t>(status.st_size));
        std::size_t filled = 0;
        ssize_t got = 0;
        // One read may return less than asked for, so it continues until the buffer is full, the
        // file ends or an error occurs.
        while (filled < entries.text.size() &&
               (got = ::read(fd, entries.text.data() + filled, entries.text.size() - filled)) > 0) {
            filled += static_cast<std::size_t>(got);
        }
        if (got < 0) result = StoreResult::Failed;
        // Drops the unfilled tail when the file became shorter after its size was taken.
        entries.text.resize(filled);
    }
    ::close(fd);
    if (result != StoreResult::Ok) return result;
    // A view into entries.text, which therefore must not change while lines are being split off.
    std::string_view rest = entries.text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        Entry entry;
        if (ParseLine(rest.substr(0, end), entry)) entries.list.push_back(std::move(entry));
        // A line refused halfway may have left part of a decoded password here, so the entry is
        // wiped whether it was kept or not.
        WipeBytes(entry.password);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return StoreResult::Ok;
}

// Handles partial writes and retries when a signal interrupts. The fsync makes success mean that
// the contents were flushed, which has to happen before the file is renamed into place.
bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        written += static_cast<std::size_t>(put);
    }
    return ::fsync(fd) == 0;
}

// Replaces the file by `entries`: written to a new private file first, then
// renamed over the old one, so that a reader sees the old or the new whole.
StoreResult WriteEntries(const std::string& folder, const Entries& entries) {
    std::error_code ignored;
    // An error here can be ignored because the mkdir below then fails too. The last folder is left
    // to mkdir so that it is created with mode 0700; a folder that already exists keeps its mode.
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return StoreResult::Failed;
    std::string text;
    for (const Entry& entry : entries.list) {
        Encode(entry.host, text);
        text += ' ';
        Encode(entry.user, text);
        text += ' ';
        Encode(entry.password, text);
        text += '\n';
    }
    // Together with the process id this keeps temporary names apart between threads and processes.
    // O_EXCL makes the open fail if the name exists all the same.
    static std::atomic<unsigned> counter{0};
    const std::string temporary =
        folder + "/.credentials." + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // The file is made in the same folder as the target, since rename cannot cross file systems.
    // Mode 0600 applies from its creation, before any password is written.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        WipeBytes(text);
        return StoreResult::Failed;
    }
    const bool written = WriteAll(fd, text);
    WipeBytes(text);
    // The close comes first in the condition so that the descriptor is released even when writing
    // failed. The rename runs only after both succeeded; otherwise the temporary file is removed
    // and the old file stays.
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), FilePath(folder).c_str()) != 0) {
        ::unlink(temporary.c_str());
        return StoreResult::Failed;
    }
    return StoreResult::Ok;
}

// Reads the entries for a change: a missing file is an empty list.
StoreResult ReadForChange(const std::string& folder, Entries& entries) {
    // Without this test an empty folder would give the path "/credentials".
    if (folder.empty()) return StoreResult::Failed;
    const StoreResult read = ReadEntries(FilePath(folder), entries);
    return read == StoreResult::NotFound ? StoreResult::Ok : read;
}

}  // namespace

// Reads all entries, changes or adds the one for this host, and writes the whole list back. If the
// existing file is unprotected or cannot be read, that result is returned and nothing is written.
StoreResult SaveCredentials(std::string_view host, const Credentials& credentials) {
    const auto key = detail::HostKey(host);
    if (!key || !detail::ValidUser(credentials.user)) return StoreResult::BadArgument;
    const std::string folder = Folder();
    Entries entries;
    if (const StoreResult read = ReadForChange(folder, entries); read != StoreResult::Ok) return read;
    Entry* slot = nullptr;
    for (Entry& entry : entries.list) {
        if (entry.host == *key) slot = &entry;
    }
    // The pointer stays valid because the list does not grow again before the write.
    if (slot == nullptr) slot = &entries.list.emplace_back();
    slot->host = *key;
    slot->user = credentials.user;
    // Assigning could leave bytes of a longer old password behind or free them unwiped, so they
    // are cleared first.
    WipeBytes(slot->password);
    slot->password = credentials.password.Reveal();
    return WriteEntries(folder, entries);
}

// Changes `credentials` only when it returns Ok. Unlike the functions that write, it reports a
// missing config folder as NotFound.
StoreResult LoadCredentials(std::string_view host, Credentials& credentials) {
    const auto key = detail::HostKey(host);
    if (!key) return StoreResult::BadArgument;
    const std::string folder = Folder();
    if (folder.empty()) return StoreResult::NotFound;
    Entries entries;
    if (const StoreResult read = ReadEntries(FilePath(folder), entries); read != StoreResult::Ok) return read;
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
    Entries entries;
    if (const StoreResult read = ReadForChange(folder, entries); read != StoreResult::Ok) return read;
    const std::size_t before = entries.list.size();
    for (auto entry = entries.list.begin(); entry != entries.list.end();) {
        if (entry->host == *key) {
            // Must come before the erase, because a removed entry is no longer there for the
            // destructor of Entries to wipe.
            WipeBytes(entry->password);
            entry = entries.list.erase(entry);
        } else {
            ++entry;
        }
    }
    // Nothing was removed, so the file is not rewritten. A missing file ends here too, since
    // ReadForChange turns it into an empty list.
    if (entries.list.size() == before) return StoreResult::NotFound;
    return WriteEntries(folder, entries);
}

// The result is text for a message: it is a path only when a config folder is known.
std::string CredentialStoreLocation() {
    const std::string folder = Folder();
    return folder.empty() ? "(no config folder: set HOME or VEZAVODI_CONFIG)" : FilePath(folder);
}

}  // namespace corvane::security
