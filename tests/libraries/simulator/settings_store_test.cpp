// Saved color defaults: the atomic save, loading them back, and laying them
// over a model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "src/settings_store.h"
#include "test_files.h"

namespace corvanesim {
namespace {

namespace fs = std::filesystem;
using vezavodi::test::ScratchFolder;
using vezavodi::test::WriteTextFile;

// Gives the bare names of everything in `folder`, dot files and subfolders included, so a leftover
// temporary shows up in a comparison. The names are sorted because `directory_iterator` promises
// no order, while the tests compare whole lists.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SettingsStore, SaveCreatesTheFolderAndLoadsBack) {
    ScratchFolder scratch;
    // Only the path is formed here; the test never creates this folder, so the save has to.
    const std::string folder = scratch.File("state");
    ASSERT_EQ(SaveSelections(folder, "printer-1", {{"ColorMode", "Grayscale"}, {"Rendering", "Saturation"}}),
              "");
    std::string error;
    const auto loaded = LoadSelections(folder, "printer-1", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, (Selections{{"ColorMode", "Grayscale"}, {"Rendering", "Saturation"}}));
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"printer-1.json"})) << "temporary file left behind";
}

TEST(SettingsStore, SaveReplacesTheWholeFile) {
    ScratchFolder scratch;
    ASSERT_EQ(SaveSelections(scratch.path(), "p", {{"A", "1"}, {"B", "2"}}), "");
    ASSERT_EQ(SaveSelections(scratch.path(), "p", {{"A", "3"}}), "");
    std::string error;
    EXPECT_EQ(LoadSelections(scratch.path(), "p", error), (Selections{{"A", "3"}}));
    // With one name in both saves, the folder still holds one file, and the key "B" of the first
    // save is not merged into the second.
    EXPECT_EQ(FilesIn(scratch.path()), (std::vector<std::string>{"p.json"}));
}

TEST(SettingsStore, FailedSaveKeepsTheOldFileAndSaysWhy) {
    ScratchFolder scratch;
    ASSERT_EQ(SaveSelections(scratch.path(), "p", {{"A", "1"}}), "");
    // The target is now a folder, which no file can replace.
    fs::remove(StateFilePath(scratch.path(), "q"));
    fs::create_directory(StateFilePath(scratch.path(), "q"));
    EXPECT_NE(SaveSelections(scratch.path(), "q", {{"A", "2"}}), "");
    // `p.json` was written as a regular file above, so here it stands where a folder is needed.
    // The load further down shows that this attempt left its content alone.
    EXPECT_NE(SaveSelections(scratch.File("p.json"), "r", {{"A", "2"}}), "") << "folder is a file";
    EXPECT_NE(SaveSelections("", "p", {{"A", "2"}}), "") << "no state folder";
    std::string error;
    EXPECT_EQ(LoadSelections(scratch.path(), "p", error), (Selections{{"A", "1"}}));
    // `q.json` is the folder made above, not a save. The exact list also shows that none of the
    // failed saves left a temporary file behind.
    EXPECT_EQ(FilesIn(scratch.path()), (std::vector<std::string>{"p.json", "q.json"}));
}

TEST(SettingsStore, MissingFileIsNoErrorAndDamagedFileIsReported) {
    ScratchFolder scratch;
    std::string error;
    EXPECT_FALSE(LoadSelections(scratch.path(), "none", error));
    EXPECT_EQ(error, "");
    // Three kinds of damage: valid JSON whose value is a number instead of a string, text cut off
    // after the key, and valid JSON whose top level is an array instead of an object.
    for (const char* damaged : {"{\"selected\": {\"A\": 1}}", "{\"selected\": ", "[]"}) {
        WriteTextFile(StateFilePath(scratch.path(), "bad"), damaged);
        // Without this, the message of the round before could satisfy the check below.
        error.clear();
        EXPECT_FALSE(LoadSelections(scratch.path(), "bad", error)) << damaged;
        EXPECT_NE(error, "") << damaged;
    }
}

// A writer killed in the middle of a save leaves its temporary file; the next
// save removes it, and leaves the temporary files of writers that still run
// and those of other printers alone.
TEST(SettingsStore, SaveRemovesTemporariesOfWritersThatNoLongerRun) {
    ScratchFolder scratch;
    // The name has the form of a real temporary: a dot, the printer's name, `.tmp-`, the writer's
    // process number, a dash and a further number.
    const std::string abandoned = ".p.tmp-999999999-0";  // no process has this number
    WriteTextFile(scratch.File(abandoned), "{\"selected\": ");
    WriteTextFile(scratch.File(".other.tmp-999999999-0"), "{");
    // Listed in the order `FilesIn` returns: a dot sorts before letters, so the temporaries come
    // before `p.json`.
    std::vector<std::string> expected = {".other.tmp-999999999-0", "p.json"};
#if !defined(_WIN32)
    // The parent process runs while this test does and is not the process that saves, so its
    // number stands for another live writer.
    const std::string running = ".p.tmp-" + std::to_string(getppid()) + "-0";
    WriteTextFile(scratch.File(running), "{");
    // Index 1 keeps the list sorted: `.other...`, then `.p...`, then `p.json`.
    expected.insert(expected.begin() + 1, running);
#endif
    ASSERT_EQ(SaveSelections(scratch.path(), "p", {{"A", "1"}}), "");
    EXPECT_EQ(FilesIn(scratch.path()), expected);
}

TEST(SettingsStore, AppliesOnlyOptionsTheKeyStillHas) {
    Printer printer;
    printer.colorKeys = {{"ColorMode", {"Color", "Grayscale"}, "Color"},
                         {"Rendering", {"Perceptual"}, "Perceptual"}};
    // One entry for each case: "Grayscale" is among the key's options and replaces "Color"; "Gone"
    // is not offered, so "Perceptual" stays; "Unknown" names no key of the printer and adds none.
    ApplySelections(printer, {{"ColorMode", "Grayscale"}, {"Rendering", "Gone"}, {"Unknown", "X"}});
    EXPECT_EQ(SelectionsOf(printer), (Selections{{"ColorMode", "Grayscale"}, {"Rendering", "Perceptual"}}));
}

}  // namespace
}  // namespace corvanesim
