/*
 * Checks a file that is read whole and changed by an edit function, with a size limit and rules on
 * who may write to it or its folder. A test arranges the disk directly, through Put or file system
 * calls, then calls Read or Change on a StoreFile and looks at the result with Contents and Names,
 * which bypass the store. Edits take the current text, alter it in place and return a FileResult;
 * only Ok lets the new text be written. The POSIX tests add links, modes, owners, a FIFO and a
 * write that fails midway.
 */
#include "security/store_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "own_test_folder.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "fifo_in_place.h"
#endif

namespace {

using namespace corvane::security;
namespace fs = std::filesystem;

// Gives each test a folder of its own, which the store, the direct writes and the checks all
// share.
class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = vezavodi::test::FreshTestFolder("vezavodi-store-"); }
    // Modes are restored first because tests change them, and the error_code overloads keep a
    // failed cleanup from throwing.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, ignored);
        fs::remove_all(folder_, ignored);
    }

    // Builds a new StoreFile for each call, so nothing kept in an object can carry over: what a
    // later call sees came from the disk.
    StoreFile Store(std::size_t maxSize = StoreFile::kDefaultMaxSize) const {
        return StoreFile(folder_.u8string(), "entries", FileReaders::Anyone, maxSize);
    }
    fs::path File() const { return folder_ / "entries"; }
    void Put(const std::string& text) const {
        fs::create_directories(folder_);
        std::ofstream(File(), std::ios::binary) << text;
    }
    // A missing file reads as empty text here, so comparing with a non-empty text also proves that
    // the file exists.
    std::string Contents() const {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Includes names that start with a dot, such as the lock file, and leftovers of a change; the
    // set removes the dependence on directory order.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

// An edit that appends `line`.
auto Append(const std::string& line) {
    // Captures the line by value, because the string passed to Append may be a temporary that is
    // gone when Change runs the edit.
    return [line](std::string& text) {
        text += line;
        return FileResult::Ok;
    };
}

TEST_F(StoreFileTest, ChangesAreReadBackAndLeaveOnlyTheFileAndItsLock) {
    std::string text;
    EXPECT_EQ(Store().Read(text), FileResult::NotFound);
    // No file exists yet, so the edit starts from empty text and the change creates the file.
    ASSERT_EQ(Store().Change(Append("one\n")), FileResult::Ok);
    ASSERT_EQ(Store().Read(text), FileResult::Ok);
    EXPECT_EQ(text, "one\n");

    // An edit that answers otherwise writes nothing and is given back.
    EXPECT_EQ(Store().Change([](std::string& edited) {
        edited = "lost";
        return FileResult::NotFound;
    }),
              FileResult::NotFound);
    EXPECT_EQ(Contents(), "one\n");

    // What a writer killed in its change left behind goes at the next change.
    std::ofstream(folder_ / ".entries.new-99999-0-00") << "half";
    ASSERT_EQ(Store().Change(Append("two\n")), FileResult::Ok);
    EXPECT_EQ(Contents(), "one\ntwo\n");
    // The leftover is gone while the lock file stays, so the lock file is no sign of an unfinished
    // change.
    EXPECT_EQ(Names(), (std::set<std::string>{"entries", ".entries.lock"}));
#if !defined(_WIN32)
    struct stat status {};
    ASSERT_EQ(::stat(folder_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(File().c_str(), &status), 0);
    // Only write access for group and others is ruled out; this store is opened with
    // FileReaders::Anyone, so they may read.
    EXPECT_EQ(status.st_mode & 022, 0u);
#endif
}

TEST_F(StoreFileTest, AFileOverItsLimitIsRefusedAndNeverShrunk) {
    bool edited = false;
    // Would replace the text with two bytes, so running it on a file that was not read whole would
    // destroy the rest.
    const auto spy = [&edited](std::string& text) {
        edited = true;
        text = "x\n";
        return FileResult::Ok;
    };
    // One byte over the limit of 16 used below.
    Put(std::string(17, 'a'));
    std::string text;
    EXPECT_EQ(Store(16).Read(text), FileResult::TooLarge);
    EXPECT_EQ(Store(16).Change(spy), FileResult::TooLarge);
    // The size is judged before the edit is called, not after.
    EXPECT_FALSE(edited);
    EXPECT_EQ(Contents(), std::string(17, 'a'));

    // Nor is a change written that would take it over the limit.
    Put(std::string(10, 'b'));
    // Here the old text fits and the edit runs, but 10 + 7 = 17 bytes exceed 16, so the result is
    // not written.
    EXPECT_EQ(Store(16).Change(Append(std::string(7, 'c'))), FileResult::TooLarge);
    EXPECT_EQ(Contents(), std::string(10, 'b'));
}

TEST_F(StoreFileTest, AFolderInTheFilesPlaceIsRefused) {
    // The inner folder makes the one in the file's place non-empty, and its survival shows that
    // nothing was cleared away to make room.
    fs::create_directories(File() / "inside");
    std::string text;
    EXPECT_EQ(Store().Read(text), FileResult::Unprotected);
    EXPECT_EQ(Store().Change(Append("x\n")), FileResult::Unprotected);
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
}

#if !defined(_WIN32)
// What others could change, or what could block or redirect a read, is
// refused by reads and changes alike; the store's file stays as it was.
TEST_F(StoreFileTest, WhatOthersCouldChangeOrThatCouldBlockIsRefused) {
    // The arrange functions are plain pointers, so the lambdas in the table cannot capture and get
    // both paths as arguments.
    struct Case {
        const char* what;
        void (*arrange)(const fs::path& folder, const fs::path& file);
        bool needsRoot;
        bool readsToo;  // refused by a read as well (a reader takes no lock here)
    };
    const Case cases[] = {
        {"a link in the file's place",
         [](const fs::path& folder, const fs::path& file) {
             fs::rename(file, folder / "elsewhere");
             fs::create_symlink(folder / "elsewhere", file);
         },
         false, true},
        {"a file others may write",
         [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0666); }, false, true},
        {"a folder the group may write",
         [](const fs::path& folder, const fs::path&) { ::chmod(folder.c_str(), 0770); }, false, true},
        {"a folder anyone may write",
         [](const fs::path& folder, const fs::path&) { ::chmod(folder.c_str(), 01777); }, false, true},
        {"a link in the lock file's place",
         [](const fs::path& folder, const fs::path&) {
             // The link points at the store's own file, so following it would take the data file
             // for the lock; reads are not expected to notice.
             fs::create_symlink(folder / "entries", folder / ".entries.lock");
         },
         false, false},
        {"a file of another user",
         [](const fs::path&, const fs::path& file) { (void)::chown(file.c_str(), 65534, 65534); }, true,
         true},
        {"a folder of another user",
         [](const fs::path& folder, const fs::path&) { (void)::chown(folder.c_str(), 65534, 65534); }, true,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Giving a file to another user takes root, so these cases are skipped for anyone else.
        if (test.needsRoot && ::geteuid() != 0) continue;
        // Each case starts from a new folder, so modes, links and owners of the previous one do
        // not leak into it.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ::chmod(folder_.c_str(), 0700);
        std::ofstream(File()) << "kept\n";
        ::chmod(File().c_str(), 0644);
        // Comes after the modes are set to acceptable values, so the arranged detail is the one
        // thing left to refuse.
        test.arrange(folder_, File());
        std::string text;
        if (test.readsToo) {
            EXPECT_EQ(Store().Read(text), FileResult::Unprotected);
        }
        EXPECT_EQ(Store().Change(Append("x\n")), FileResult::Unprotected);
        ::chmod(folder_.c_str(), 0700);
        // Where a link stands in the file's place this reads through it, so it checks that the
        // target was not written to either.
        EXPECT_EQ(Contents(), "kept\n");
    }
}

// A file-size limit for this process, while it lives: writes past it fail
// (EFBIG, the signal ignored), for whoever runs the test, root included.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, since SIGXFSZ ends the process by default.
    // Only the soft limit changes, so restoring it needs no privilege.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A copy would restore the limit a second time, perhaps after another one had been set.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Undone in reverse: the limit is lifted while the signal is still ignored, so no write can
    // meet the limit with the default action in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

TEST_F(StoreFileTest, AWriteThatFailsIsReportedAndLeavesTheStoreAsItWas) {
    ASSERT_EQ(Store().Change(Append("one\n")), FileResult::Ok);
    {
        // The new text would be 4 + 30 = 34 bytes, past the limit of 8. The limit holds for the
        // whole process, so the block ends it before the checks below, whose output may itself go
        // to a file.
        const FileSizeLimit limit(8);
        EXPECT_EQ(Store().Change(Append("a line too long for the limit\n")), FileResult::Failed);
    }
    EXPECT_EQ(Contents(), "one\n");
    // The half-written new file must be removed by the failed change itself, not left for the next
    // one.
    EXPECT_EQ(Names(), (std::set<std::string>{"entries", ".entries.lock"})) << "the new file stayed";
}

TEST_F(StoreFileTest, AFifoInTheFilesPlaceIsRefusedWithoutBlocking) {
    fs::create_directories(folder_);
    ::chmod(folder_.c_str(), 0700);
    vezavodi::test::FifoInPlace fifo(File());
    ASSERT_TRUE(fifo.Created());
    std::string text;
    EXPECT_EQ(Store().Read(text), FileResult::Unprotected);
    EXPECT_EQ(Store().Change(Append("x\n")), FileResult::Unprotected);
    // Asked last, because it ends the watch that frees a blocked open.
    EXPECT_FALSE(fifo.Blocked()) << "an open of the FIFO waited for a writer";
}
#endif

}  // namespace
