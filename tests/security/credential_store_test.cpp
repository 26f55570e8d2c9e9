/*
 * Checks a store of user names and passwords keyed by host and purpose: what is saved loads back,
 * what cannot be an entry is refused, and older key names still serve. The fixture points
 * VEZAVODI_CONFIG at a folder of its own before the first store call. SaveEntry, LoadEntry and
 * ForgetEntry take an EntryName, while SaveCredentials, LoadCredentials and ForgetCredentials take
 * the raw key, so a test can write keys that EntryKey would not form. One test starts copies of
 * this program, which enter at RunCopy and write at the same time, then counts what is missing.
 */
#include "security/credential_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "own_test_folder.h"
#include "program_copies.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>

#include "fifo_in_place.h"
#endif

namespace {

using namespace corvane::security;
namespace fs = std::filesystem;

// A config folder of the test's own (the Windows store is the Credential
// Manager: the hosts are the test's own there).
class CredentialStore : public ::testing::Test {
protected:
    // The variable has to be set before ForgetCredentials runs; on POSIX that call would otherwise
    // work on whatever store the environment named before.
    void SetUp() override {
        folder_ = vezavodi::test::FreshTestFolder("vezavodi-credentials-");
#if defined(_WIN32)
        _putenv_s("VEZAVODI_CONFIG", folder_.string().c_str());
#else
        // The 1 replaces a value that is already set, be it the caller's or the one left by the
        // previous test.
        setenv("VEZAVODI_CONFIG", folder_.c_str(), 1);
#endif
        // On Windows a fresh folder does not empty the Credential Manager, so an entry left by a
        // run that ended midway is dropped here.
        ForgetCredentials(host_);
    }
    void TearDown() override {
        // Covers the raw host key only: a test that saves under other keys has to forget them
        // itself, or they outlive it on Windows.
        ForgetCredentials(host_);
        fs::remove_all(folder_);
    }

    fs::path folder_;
    // The top-level domain .invalid is reserved, so the name cannot be that of a real printer.
    const std::string host_ = "store-test.printer.invalid";
};

// The user stays empty because a login's key is the host alone; the user name is part of what is
// stored under it.
EntryName Login(const std::string& host) {
    return {CredentialKind::IppLogin, host, {}};
}

// Here the user is part of the key, so two users of one host have separate entries, and the kind
// decides whether the key ends in #priv.
EntryName V3(CredentialKind kind, const std::string& host, const std::string& user) {
    return {kind, host, user};
}

TEST_F(CredentialStore, KeepsReplacesAndForgetsPerHost) {
    Credentials loaded;
    EXPECT_EQ(LoadEntry(Login(host_), loaded), StoreResult::NotFound);
    EXPECT_EQ(ForgetEntry(Login(host_)), StoreResult::NotFound);

    // Spaces, percent signs, a line break and UTF-8 in the password survive.
    const std::string password = "p w%d\n\xC3\xA4 end";
    // Starts with a value so that the nullopt expected below proves SaveEntry cleared it, not
    // merely left it alone.
    std::optional<std::string> replaced{"unset"};
    ASSERT_EQ(SaveEntry(Login(host_), {"alice", Secret(password)}, &replaced), StoreResult::Ok);
    EXPECT_EQ(replaced, std::nullopt);
    ASSERT_EQ(SaveEntry(Login("other.printer.invalid"), {"bob smith", Secret("x")}), StoreResult::Ok);
    // Keys hold the host in lower case, so this spelling finds the entry saved under host_.
    ASSERT_EQ(LoadEntry(Login("STORE-Test.Printer.invalid"), loaded), StoreResult::Ok);
    EXPECT_EQ(loaded.user, "alice");
    EXPECT_EQ(loaded.password.Reveal(), password);

    // A second save under the same key overwrites the entry and hands back the user it held, here
    // alice.
    ASSERT_EQ(SaveEntry(Login(host_), {"carol", Secret("new")}, &replaced), StoreResult::Ok);
    EXPECT_EQ(replaced, "alice");
    ASSERT_EQ(LoadEntry(Login(host_), loaded), StoreResult::Ok);
    EXPECT_EQ(loaded.user, "carol");
    EXPECT_EQ(loaded.password.Reveal(), "new");

    EXPECT_EQ(ForgetEntry(Login(host_)), StoreResult::Ok);
    EXPECT_EQ(LoadEntry(Login(host_), loaded), StoreResult::NotFound);
    // Forgetting one host must leave the other's entry in place.
    ASSERT_EQ(LoadEntry(Login("other.printer.invalid"), loaded), StoreResult::Ok);
    EXPECT_EQ(loaded.user, "bob smith");
    // TearDown forgets host_ only, so this entry is removed by the test.
    EXPECT_EQ(ForgetEntry(Login("other.printer.invalid")), StoreResult::Ok);
}

TEST_F(CredentialStore, RefusesNamesAndUsersThatCannotBeEntries) {
    Credentials loaded;
    // The first two are refused for the host, empty or with a space in it, the next two for the
    // user, empty or with a line break.
    EXPECT_EQ(SaveEntry(Login(""), {"u", Secret("p")}), StoreResult::BadArgument);
    EXPECT_EQ(SaveEntry(Login("a host"), {"u", Secret("p")}), StoreResult::BadArgument);
    EXPECT_EQ(SaveEntry(Login(host_), {"", Secret("p")}), StoreResult::BadArgument);
    EXPECT_EQ(SaveEntry(Login(host_), {"u\nx", Secret("p")}), StoreResult::BadArgument);
    // An SNMPv3 entry holds the user of its name.
    EXPECT_EQ(SaveEntry(V3(CredentialKind::SnmpV3User, host_, "alice"), {"bob", Secret("p")}),
              StoreResult::BadArgument);
    EXPECT_EQ(LoadEntry(Login("bad\thost"), loaded), StoreResult::BadArgument);
    // 256 characters are too many for a host, though each of them alone would be allowed.
    EXPECT_EQ(ForgetEntry(Login(std::string(256, 'h'))), StoreResult::BadArgument);
    // The raw-key call checks its key as well: a line break in it would split the line that the
    // entry takes in the file.
    EXPECT_EQ(SaveCredentials("bad\nkey", {"u", Secret("p")}), StoreResult::BadArgument);
}

// What used to share one entry per host: an IPP login, two SNMPv3 users with
// privacy passphrases of their own, and a community.
TEST_F(CredentialStore, EntriesOfOneHostAreKeptByWhatTheyOpen) {
    // For the SNMPv3 kinds the stored user repeats the user of the name, as SaveEntry demands; the
    // community's name has no user, yet its entry stores one.
    const struct {
        EntryName name;
        Credentials stored;
    } entries[] = {
        {Login(host_), {"userA", Secret("ipp-a")}},
        {V3(CredentialKind::SnmpV3User, host_, "userA"), {"userA", Secret("auth-a")}},
        {V3(CredentialKind::SnmpV3User, host_, "userB"), {"userB", Secret("auth-b")}},
        {V3(CredentialKind::SnmpV3Privacy, host_, "userA"), {"userA", Secret("priv-a")}},
        {{CredentialKind::SnmpCommunity, host_, {}}, {"community", Secret("c0mm")}},
    };
    for (const auto& entry : entries) ASSERT_EQ(SaveEntry(entry.name, entry.stored), StoreResult::Ok);
    // Another IPP login replaces the first, and only it.
    std::optional<std::string> replaced;
    // The SNMPv3 entries of userA and userB share the host but not the key, so the replaced user
    // can only come from the IPP login.
    ASSERT_EQ(SaveEntry(Login(host_), {"userB", Secret("ipp-b")}, &replaced), StoreResult::Ok);
    EXPECT_EQ(replaced, "userA");

    const std::pair<EntryName, std::string> expected[] = {
        {Login(host_), "ipp-b"},
        {V3(CredentialKind::SnmpV3User, host_, "userA"), "auth-a"},
        {V3(CredentialKind::SnmpV3User, host_, "userB"), "auth-b"},
        {V3(CredentialKind::SnmpV3Privacy, host_, "userA"), "priv-a"},
        {{CredentialKind::SnmpCommunity, host_, {}}, "c0mm"},
    };
    for (const auto& [name, password] : expected) {
        Credentials loaded;
        ASSERT_EQ(LoadEntry(name, loaded), StoreResult::Ok) << EntryKey(name);
        EXPECT_EQ(loaded.password.Reveal(), password) << EntryKey(name);
    }
    Credentials loaded;
    // userB has an authentication entry but no privacy passphrase, and must be given neither that
    // one nor userA's.
    EXPECT_EQ(LoadEntry(V3(CredentialKind::SnmpV3Privacy, host_, "userB"), loaded), StoreResult::NotFound);
    // The login saved second goes too, since its key is the host whatever the user.
    for (const auto& entry : entries) ForgetEntry(entry.name);
}

// The entries of this test's host that ListEntries shows, as "kind|host|user|key".
std::vector<std::string> Listed(const std::string& host) {
    std::vector<ListedEntry> entries;
    EXPECT_EQ(ListEntries(entries), StoreResult::Ok);
    std::vector<std::string> shown;
    for (const ListedEntry& entry : entries) {
        if (entry.key.find(host) == std::string::npos) continue;
        // An entry whose key does not parse has no name; it is shown as unused with its raw key,
        // the only thing that identifies it.
        shown.push_back(entry.name ? std::string(KindLabel(entry.name->kind)) + "|" + entry.name->host + "|" +
                                         entry.user + "|" + EntryKey(*entry.name)
                                   : "unused|" + entry.user + "|" + entry.key);
    }
    // Sorting makes the result independent of the order of the listing. By byte value "IPP login"
    // comes before both "SNMPv3" labels, and "unused" last.
    std::sort(shown.begin(), shown.end());
    return shown;
}

// A store written before the kinds had names of their own: "HOST" served the
// IPP login and the SNMPv3 user alike, "HOST#priv" the privacy passphrase.
TEST_F(CredentialStore, AnOlderStoreKeepsWorkingAndMovesToTheNewNamesAtTheNextChange) {
    // Raw keys recreate the older layout; SaveEntry would have written the SNMPv3 entries under
    // their present names.
    ASSERT_EQ(SaveCredentials(host_, {"alice", Secret("old-auth")}), StoreResult::Ok);
    ASSERT_EQ(SaveCredentials(host_ + "#priv", {"alice", Secret("old-priv")}), StoreResult::Ok);
    ASSERT_EQ(SaveCredentials(host_ + ":631", {"u", Secret("never looked up")}), StoreResult::Ok);

    // Turns every result other than Ok into "none", so an expectation compares one string.
    const auto loads = [&](const EntryName& name) {
        Credentials loaded;
        return LoadEntry(name, loaded) == StoreResult::Ok ? std::string(loaded.password.Reveal()) : "none";
    };
    EXPECT_EQ(loads(Login(host_)), "old-auth");
    // No entry has the user's own key yet, so the host's entry answers, and only because the user
    // stored in it is alice.
    EXPECT_EQ(loads(V3(CredentialKind::SnmpV3User, host_, "alice")), "old-auth");
    EXPECT_EQ(loads(V3(CredentialKind::SnmpV3Privacy, host_, "alice")), "old-priv");
    EXPECT_EQ(loads(V3(CredentialKind::SnmpV3User, host_, "bob")), "none");  // another user
    EXPECT_EQ(loads(V3(CredentialKind::SnmpV3Privacy, host_, "bob")), "none");

    // The next change writes the privacy passphrase under its name; the
    // SNMPv3 user's own entry takes over from the host's.
    ASSERT_EQ(SaveEntry(V3(CredentialKind::SnmpV3User, host_, "alice"), {"alice", Secret("new-auth")}),
              StoreResult::Ok);
    Credentials loaded;
    // The older key must be gone, not just copied: the passphrase now loads through the new name
    // alone.
    EXPECT_EQ(LoadCredentials(host_ + "#priv", loaded), StoreResult::NotFound);
    EXPECT_EQ(loads(V3(CredentialKind::SnmpV3Privacy, host_, "alice")), "old-priv");
    EXPECT_EQ(loads(V3(CredentialKind::SnmpV3User, host_, "alice")), "new-auth");
    // The host's entry stays under its key, because that key is still the one of the IPP login.
    EXPECT_EQ(loads(Login(host_)), "old-auth");

    // Written in the sorted order that Listed returns, so a new line has to go in its sorted
    // place.
    const std::vector<std::string> expected = {
        "IPP login|" + host_ + "|alice|" + host_,
        "SNMPv3 privacy passphrase|" + host_ + "|alice|snmpv3://alice@" + host_ + "#priv",
        "SNMPv3 user|" + host_ + "|alice|snmpv3://alice@" + host_,
        "unused|u|" + host_ + ":631",
    };
    EXPECT_EQ(Listed(host_), expected);
    // Forgets by raw key, since HOST:631 does not parse into an EntryName that ForgetEntry could
    // take.
    for (const std::string& key :
         {host_, host_ + ":631", "snmpv3://alice@" + host_, "snmpv3://alice@" + host_ + "#priv"}) {
        ForgetCredentials(key);
    }
}

#if !defined(_WIN32)
// lstat judges a link itself, not its target, and the mask drops the file type, leaving the nine
// permission bits.
mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

TEST_F(CredentialStore, FileIsPrivateAndRefusedOnceOthersMayReadIt) {
    ASSERT_EQ(SaveCredentials(host_, {"alice", Secret("secret")}), StoreResult::Ok);
    const fs::path file = folder_ / "credentials";
    EXPECT_EQ(CredentialStoreLocation(), file.string());
    EXPECT_EQ(ModeOf(folder_), 0700u);
    EXPECT_EQ(ModeOf(file), 0600u);

    Credentials loaded;
    // Read access for the group or for others is enough to be refused, even without write access;
    // saving is refused as well, so it cannot quietly repair the mode.
    for (const mode_t loose : {0640, 0604, 0660}) {
        ASSERT_EQ(::chmod(file.c_str(), loose), 0);
        EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Unprotected) << std::oct << loose;
        EXPECT_EQ(SaveCredentials(host_, {"alice", Secret("other")}), StoreResult::Unprotected);
    }
    // Back to private, so that the refusals that follow come from the folder's mode alone.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

    // Nor a folder others may write.
    for (const mode_t loose : {0770, 0707, 0777}) {
        ASSERT_EQ(::chmod(folder_.c_str(), loose), 0);
        EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Unprotected) << std::oct << loose;
        EXPECT_EQ(SaveCredentials(host_, {"alice", Secret("other")}), StoreResult::Unprotected);
    }
    ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);

    // A link in the file's place is not followed.
    fs::rename(file, folder_ / "elsewhere");
    // The target is the store's own file, still with mode 0600, so only the link can be the reason
    // for the refusal.
    fs::create_symlink(folder_ / "elsewhere", file);
    EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Unprotected);
    EXPECT_EQ(ForgetCredentials(host_), StoreResult::Unprotected);
    // Removes the link and not its target, which frees the path for mkfifo.
    fs::remove(file);

    // A FIFO in its place is refused at once, not waited on.
    vezavodi::test::FifoInPlace fifo(file);
    ASSERT_TRUE(fifo.Created());
    EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Unprotected);
    EXPECT_EQ(SaveCredentials(host_, {"alice", Secret("other")}), StoreResult::Unprotected);
    // Blocked ends the watch, so it has to come after the store calls; an open that hangs later
    // would not be freed.
    EXPECT_FALSE(fifo.Blocked()) << "the store waited on a FIFO";
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file the store cannot read whole is refused by every call and left as it
// is: a change would otherwise drop what it could not read.
TEST_F(CredentialStore, ADamagedOrOversizedFileIsRefusedAndLeftAsItIs) {
    // Three fields parted by spaces, with the password percent-encoded: %41 is the byte 0x41, "A",
    // so it reads "sAid".
    const std::string entry = "store-test.printer.invalid alice s%41id\n";
    // In turn: a line of one field before a good entry, an escape without hex digits, a line of
    // four fields, and a file of 2^20 + 1 = 1048577 bytes.
    const std::string damaged[] = {
        "garbage\n" + entry,
        entry + "bad %zz x\n",
        entry + "four fields in line\n",
        entry + std::string((1 << 20) - entry.size() + 1, 'x'),
    };
    fs::create_directories(folder_);
    const fs::path file = folder_ / "credentials";
    for (const std::string& text : damaged) {
        // Cut to 60 characters because the last text is over a megabyte long.
        SCOPED_TRACE(text.substr(0, 60));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        // Without this the umask could leave the file readable by others, and the answer would be
        // Unprotected before the contents were judged.
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        Credentials loaded;
        EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Damaged);
        // Saves another host on purpose: adding an entry rewrites the file, which would lose the
        // lines that could not be read.
        EXPECT_EQ(SaveCredentials("new.printer.invalid", {"bob", Secret("x")}), StoreResult::Damaged);
        EXPECT_EQ(ForgetCredentials(host_), StoreResult::Damaged);
        EXPECT_EQ(Contents(file), text);
    }

    // Empty lines are no damage.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "\n" << entry << "\n";
    // Rewriting the existing file kept its mode of 0600, so it needs no second chmod.
    Credentials loaded;
    ASSERT_EQ(LoadCredentials(host_, loaded), StoreResult::Ok);
    EXPECT_EQ(loaded.password.Reveal(), "sAid");
}
#endif

// Writers in many processes at once: each copy stores kEntriesPerCopy hosts
// of its own, one change at a time; afterwards every one of them is there.
constexpr int kCopies = 16;
// Shared by the writers in RunCopy and by the check, so both go through the same hosts.
constexpr int kEntriesPerCopy = 10;

// Copy 3 and entry 7 give "copy3-entry7.printer.invalid". No two writers share a key, so an entry
// that is missing was lost to another process's write, not replaced.
std::string CopyHost(int copy, int entry) {
    return "copy" + std::to_string(copy) + "-entry" + std::to_string(entry) + ".printer.invalid";
}

// 16 copies with 10 entries each make 160. The role string has to match the one RunCopy accepts,
// or each copy exits with 2.
TEST_F(CredentialStore, ManyProcessesWritingAtOnceLoseNothing) {
    ASSERT_EQ(vezavodi::test::RunCopies("store-credentials", kCopies, {}, std::chrono::seconds(120)),
              kCopies);
    int missing = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        for (int entry = 0; entry < kEntriesPerCopy; ++entry) {
            Credentials loaded;
            // The user is compared too, so an entry that loads with another entry's contents
            // counts as missing.
            if (LoadEntry(Login(CopyHost(copy, entry)), loaded) != StoreResult::Ok ||
                loaded.user != "user" + std::to_string(entry)) {
                ++missing;
            }
            ForgetEntry(Login(CopyHost(copy, entry)));
        }
    }
    EXPECT_EQ(missing, 0) << "of " << kCopies * kEntriesPerCopy;
}

}  // namespace

// What a started copy runs; its result tells the outcomes apart: 0 when all entries were saved, 1
// when a save failed, 2 for a role it does not know. A failed save does not stop the loop.
int vezavodi::test::RunCopy(const CopyArguments& copy) {
    if (copy.role != "store-credentials") return 2;
    int failed = 0;
    for (int entry = 0; entry < kEntriesPerCopy; ++entry) {
        const Credentials credentials{"user" + std::to_string(entry), Secret("password")};
        if (SaveEntry(Login(CopyHost(copy.index, entry)), credentials) != StoreResult::Ok) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
