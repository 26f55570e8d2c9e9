// Saved color defaults survive a writer that dies in the middle of a save. A
// child process saves with its file-size limit set to a chosen byte count: the
// write that would pass the limit raises SIGXFSZ, whose handler stops the child
// right there, inside the write of its temporary file. The test sees the stop,
// kills the child and checks that the state file still holds the save before,
// whole, and that the next save removes the killed writer's temporary file.
// Every kill lands at a known byte, from none written to one short of the
// whole, whatever the machine's load; no clock is involved.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "src/settings_store.h"
#include "test_files.h"

namespace corvanesim {
namespace {

namespace fs = std::filesystem;
using vezavodi::test::ScratchFolder;

#if !defined(_WIN32)
constexpr std::size_t kValueSize = 1024;  // eight keys: a save of some 8 KiB
constexpr std::uintmax_t kCuts = 8;       // kills at every eighth of a save

// Selections whose every value is `fill`, so that any mix of two saves shows.
Selections Filled(char fill) {
    Selections selections;
    for (const char* key : {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}) {
        selections[key] = std::string(kValueSize, fill);
    }
    return selections;
}

// Every save has the same size (same keys, values of one length). The byte
// counts at which the writer is stopped: none, each eighth, one short of the
// whole, and the whole (the save then completes).
std::vector<std::uintmax_t> CutPoints(std::uintmax_t wholeSize) {
    std::vector<std::uintmax_t> cuts;
    for (std::uintmax_t cut = 0; cut < kCuts; ++cut) cuts.push_back(wholeSize * cut / kCuts);
    cuts.push_back(wholeSize - 1);
    cuts.push_back(wholeSize);
    return cuts;
}

void StopHere(int) {
    kill(getpid(), SIGSTOP);
}

// In the child: saves `selections` with files limited to `limit` bytes, so the
// write that would pass it stops the process mid-save. Exits 0 when the save
// completes, 1 when it fails, 2 when the limit cannot be set.
[[noreturn]] void SaveWithinLimit(const std::string& folder, const Selections& selections,
                                  std::uintmax_t limit) {
    struct sigaction action {};
    action.sa_handler = StopHere;
    rlimit fileSize{};
    if (sigaction(SIGXFSZ, &action, nullptr) != 0 || getrlimit(RLIMIT_FSIZE, &fileSize) != 0) _exit(2);
    fileSize.rlim_cur = static_cast<rlim_t>(limit);
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) _exit(2);
    _exit(SaveSelections(folder, "printer", selections).empty() ? 0 : 1);
}

pid_t WaitFor(pid_t child, int& status, int options) {
    pid_t result = 0;
    do {
        result = waitpid(child, &status, options);
    } while (result == -1 && errno == EINTR);
    return result;
}

enum class Ending { Completed, KilledMidSave, Otherwise };

struct Writer {
    pid_t id;
    Ending ending;
};

// Runs a writer that saves `selections` within `limit` bytes and kills it
// where it stops. The writer is always reaped, so that a failing test leaves
// no stopped process behind.
Writer RunWriter(const std::string& folder, const Selections& selections, std::uintmax_t limit) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == -1) return {child, Ending::Otherwise};
    if (child == 0) SaveWithinLimit(folder, selections, limit);
    int status = 0;
    const bool waited = WaitFor(child, status, WUNTRACED) == child;
    if (waited && WIFEXITED(status))
        return {child, WEXITSTATUS(status) == 0 ? Ending::Completed : Ending::Otherwise};
    if (waited && WIFSIGNALED(status)) return {child, Ending::Otherwise};
    kill(child, SIGKILL);
    const bool killed =
        WaitFor(child, status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return {child, waited && killed ? Ending::KilledMidSave : Ending::Otherwise};
}

// The files in the folder other than the state file, with their sizes.
std::vector<std::pair<std::string, std::uintmax_t>> Temporaries(const std::string& folder) {
    std::vector<std::pair<std::string, std::uintmax_t>> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "printer.json") found.emplace_back(name, fs::file_size(entry.path()));
    }
    return found;
}

std::optional<Selections> Saved(const std::string& folder) {
    std::string error;
    auto saved = LoadSelections(folder, "printer", error);
    EXPECT_EQ(error, "");
    return saved;
}
#endif

TEST(SettingsStoreCrash, KilledWriterLeavesAWholeSave) {
#if defined(_WIN32)
    GTEST_SKIP() << "needs fork";
#else
    ScratchFolder scratch;
    const std::string folder = scratch.path();
    constexpr char kChildFill = 'n';  // the parent's own saves alternate between 'o' and 'p'
    char before = 'o';
    ASSERT_EQ(SaveSelections(folder, "printer", Filled(before)), "");
    const std::uintmax_t wholeSize = fs::file_size(StateFilePath(folder, "printer"));

    for (const std::uintmax_t cut : CutPoints(wholeSize)) {
        SCOPED_TRACE("writer stopped at byte " + std::to_string(cut) + " of " + std::to_string(wholeSize));
        const Writer writer = RunWriter(folder, Filled(kChildFill), cut);
        if (cut == wholeSize) {
            // Nothing to cut: the save completes and replaces the old one.
            ASSERT_EQ(writer.ending, Ending::Completed);
            EXPECT_EQ(Saved(folder), Filled(kChildFill));
            EXPECT_TRUE(Temporaries(folder).empty());
            continue;
        }
        ASSERT_EQ(writer.ending, Ending::KilledMidSave);

        // The old save is whole; the killed writer's part lies in its own file.
        EXPECT_EQ(Saved(folder), Filled(before));
        const auto leftovers = Temporaries(folder);
        ASSERT_EQ(leftovers.size(), 1u);
        EXPECT_EQ(leftovers[0].first.rfind(".printer.tmp-" + std::to_string(writer.id) + "-", 0), 0u)
            << leftovers[0].first;
        EXPECT_EQ(leftovers[0].second, cut);

        // The next save, by a writer that lives on, removes that part.
        before = before == 'o' ? 'p' : 'o';
        ASSERT_EQ(SaveSelections(folder, "printer", Filled(before)), "");
        EXPECT_EQ(Saved(folder), Filled(before));
        EXPECT_TRUE(Temporaries(folder).empty());
    }
#endif
}

}  // namespace
}  // namespace corvanesim
