#include "security/credential_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    void SetUp() override {
        folder_ = vezavodi::test::OwnTestFolder("vezavodi-credentials-");
        fs::remove_all(folder_);
#if defined(_WIN32)
        _putenv_s("VEZAVODI_CONFIG", folder_.string().c_str());
#else
        setenv("VEZAVODI_CONFIG", folder_.c_str(), 1);
#endif
        ForgetCredentials(host_);
    }
    void TearDown() override {
        ForgetCredentials(host_);
        fs::remove_all(folder_);
    }

    fs::path folder_;
    const std::string host_ = "store-test.printer.invalid";
};

TEST_F(CredentialStore, KeepsReplacesAndForgetsPerHost) {
    Credentials loaded;
    EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::NotFound);
    EXPECT_EQ(ForgetCredentials(host_), StoreResult::NotFound);

    // Spaces, percent signs, a line break and UTF-8 in the password survive.
    const std::string password = "p w%d\n\xC3\xA4 end";
    ASSERT_EQ(SaveCredentials(host_, {"alice", Secret(password)}), StoreResult::Ok);
    ASSERT_EQ(SaveCredentials("other.printer.invalid", {"bob smith", Secret("x")}), StoreResult::Ok);
    ASSERT_EQ(LoadCredentials("STORE-Test.Printer.invalid", loaded), StoreResult::Ok);
    EXPECT_EQ(loaded.user, "alice");
    EXPECT_EQ(loaded.password.Reveal(), password);

    ASSERT_EQ(SaveCredentials(host_, {"carol", Secret("new")}), StoreResult::Ok);
    ASSERT_EQ(LoadCredentials(host_, loaded), StoreResult::Ok);
    EXPECT_EQ(loaded.user, "carol");
    EXPECT_EQ(loaded.password.Reveal(), "new");

    EXPECT_EQ(ForgetCredentials(host_), StoreResult::Ok);
    EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::NotFound);
    ASSERT_EQ(LoadCredentials("other.printer.invalid", loaded), StoreResult::Ok);
    EXPECT_EQ(loaded.user, "bob smith");
    EXPECT_EQ(ForgetCredentials("other.printer.invalid"), StoreResult::Ok);
}

TEST_F(CredentialStore, RefusesHostsAndUsersThatCannotBeKeys) {
    Credentials loaded;
    EXPECT_EQ(SaveCredentials("", {"u", Secret("p")}), StoreResult::BadArgument);
    EXPECT_EQ(SaveCredentials("a host", {"u", Secret("p")}), StoreResult::BadArgument);
    EXPECT_EQ(SaveCredentials(host_, {"", Secret("p")}), StoreResult::BadArgument);
    EXPECT_EQ(SaveCredentials(host_, {"u\nx", Secret("p")}), StoreResult::BadArgument);
    EXPECT_EQ(LoadCredentials("bad\thost", loaded), StoreResult::BadArgument);
    EXPECT_EQ(ForgetCredentials(std::string(256, 'h')), StoreResult::BadArgument);
}

#if !defined(_WIN32)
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
    for (const mode_t loose : {0640, 0604, 0660}) {
        ASSERT_EQ(::chmod(file.c_str(), loose), 0);
        EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Unprotected) << std::oct << loose;
        EXPECT_EQ(SaveCredentials(host_, {"alice", Secret("other")}), StoreResult::Unprotected);
    }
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
    fs::create_symlink(folder_ / "elsewhere", file);
    EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Unprotected);
    EXPECT_EQ(ForgetCredentials(host_), StoreResult::Unprotected);
    fs::remove(file);

    // A FIFO in its place is refused at once, not waited on.
    vezavodi::test::FifoInPlace fifo(file);
    ASSERT_TRUE(fifo.Created());
    EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Unprotected);
    EXPECT_EQ(SaveCredentials(host_, {"alice", Secret("other")}), StoreResult::Unprotected);
    EXPECT_FALSE(fifo.Blocked()) << "the store waited on a FIFO";
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file the store cannot read whole is refused by every call and left as it
// is: a change would otherwise drop what it could not read.
TEST_F(CredentialStore, ADamagedOrOversizedFileIsRefusedAndLeftAsItIs) {
    const std::string entry = "store-test.printer.invalid alice s%41id\n";
    const std::string damaged[] = {
        "garbage\n" + entry,
        entry + "bad %zz x\n",
        entry + "four fields in line\n",
        entry + std::string((1 << 20) - entry.size() + 1, 'x'),
    };
    fs::create_directories(folder_);
    const fs::path file = folder_ / "credentials";
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 60));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        Credentials loaded;
        EXPECT_EQ(LoadCredentials(host_, loaded), StoreResult::Damaged);
        EXPECT_EQ(SaveCredentials("new.printer.invalid", {"bob", Secret("x")}), StoreResult::Damaged);
        EXPECT_EQ(ForgetCredentials(host_), StoreResult::Damaged);
        EXPECT_EQ(Contents(file), text);
    }

    // Empty lines are no damage.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "\n" << entry << "\n";
    Credentials loaded;
    ASSERT_EQ(LoadCredentials(host_, loaded), StoreResult::Ok);
    EXPECT_EQ(loaded.password.Reveal(), "sAid");
}
#endif

// Writers in many processes at once: each copy stores kEntriesPerCopy hosts
// of its own, one change at a time; afterwards every one of them is there.
constexpr int kCopies = 16;
constexpr int kEntriesPerCopy = 10;

std::string CopyHost(int copy, int entry) {
    return "copy" + std::to_string(copy) + "-entry" + std::to_string(entry) + ".printer.invalid";
}

TEST_F(CredentialStore, ManyProcessesWritingAtOnceLoseNothing) {
    ASSERT_EQ(vezavodi::test::RunCopies("store-credentials", kCopies, {}, std::chrono::seconds(120)),
              kCopies);
    int missing = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        for (int entry = 0; entry < kEntriesPerCopy; ++entry) {
            Credentials loaded;
            if (LoadCredentials(CopyHost(copy, entry), loaded) != StoreResult::Ok ||
                loaded.user != "user" + std::to_string(entry)) {
                ++missing;
            }
            ForgetCredentials(CopyHost(copy, entry));
        }
    }
    EXPECT_EQ(missing, 0) << "of " << kCopies * kEntriesPerCopy;
}

}  // namespace

int vezavodi::test::RunCopy(const CopyArguments& copy) {
    if (copy.role != "store-credentials") return 2;
    int failed = 0;
    for (int entry = 0; entry < kEntriesPerCopy; ++entry) {
        const Credentials credentials{"user" + std::to_string(entry), Secret("password")};
        if (SaveCredentials(CopyHost(copy.index, entry), credentials) != StoreResult::Ok) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
