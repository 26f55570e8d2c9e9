// Saved color defaults survive a writer that dies in the middle of a save: a
// child process saves large selections over and over and is killed the moment
// a file in the state folder is seen half-written; the state file then always
// holds one whole save, the old one or a new one, and never a part of one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "settings_store.h"
#include "test_files.h"

namespace corvanesim {
namespace {

namespace fs = std::filesystem;
using vezavodi::test::ScratchFolder;

#if !defined(_WIN32)
constexpr int kKills = 20;
constexpr std::size_t kValueSize = 256 * 1024;  // eight keys: 2 MiB a save, long enough to be cut into

// Large selections whose every value is `fill`, so that any mix of two saves shows.
Selections Filled(char fill) {
    Selections selections;
    for (const char* key : {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}) {
        selections[key] = std::string(kValueSize, fill);
    }
    return selections;
}

// Every save has the same size (same keys, values of one length); a file of
// another size in the folder is being written.
bool SaveInProgress(const std::string& folder, std::uintmax_t wholeSize) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::uintmax_t size = fs::file_size(entry.path(), error);
        if (!error && size != wholeSize) return true;
    }
    return false;
}

// Waits until a save is seen half-done (true) or five seconds have passed.
bool WaitForSaveInProgress(const std::string& folder, std::uintmax_t wholeSize) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (SaveInProgress(folder, wholeSize)) return true;
    }
    return false;
}

// Saves the two new versions in turn until killed; never returns.
[[noreturn]] void SaveForever(const std::string& folder) {
    for (char fill = 'a';; fill = fill == 'a' ? 'b' : 'a') SaveSelections(folder, "printer", Filled(fill));
}
#endif

TEST(SettingsStoreCrash, KilledWriterLeavesAWholeSave) {
#if defined(_WIN32)
    GTEST_SKIP() << "needs fork";
#else
    ScratchFolder scratch;
    const std::string folder = scratch.path();
    ASSERT_EQ(SaveSelections(folder, "printer", Filled('o')), "");
    const std::uintmax_t wholeSize = fs::file_size(StateFilePath(folder, "printer"));
    int midSave = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) SaveForever(folder);
        if (WaitForSaveInProgress(folder, wholeSize)) ++midSave;
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        std::string error;
        const auto saved = LoadSelections(folder, "printer", error);
        ASSERT_TRUE(saved) << "after kill " << kill << ": " << error;
        const bool whole = *saved == Filled('o') || *saved == Filled('a') || *saved == Filled('b');
        ASSERT_TRUE(whole) << "after kill " << kill << " the file mixes saves";
        // Half-written temporary files of killed writers are no saves.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename() != "printer.json") fs::remove(entry.path());
        }
    }
    std::printf("%d kills, %d of them in the middle of a save\n", kKills, midSave);
    EXPECT_GT(midSave, kKills / 2) << "the writer was seldom caught in the middle of a save";
#endif
}

}  // namespace
}  // namespace corvanesim
