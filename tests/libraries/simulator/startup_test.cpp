// What the simulator reads at load: which model files, how they combine, and
// the injected failures.
#include "src/startup.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace corvanesim {
namespace {

using vezavodi::test::ScratchFolder;
using vezavodi::test::WriteTextFile;

// Builds a small model with one address and one device name. Both are pasted in without escaping,
// so they must hold no quote or backslash.
std::string Model(const std::string& address, const std::string& device) {
    return R"({"addresses": [")" + address + R"("], "deviceNames": [")" + device +
           R"("], "trays": [], "colorants": []})";
}

#if defined(_WIN32)
// Windows paths can hold a colon after the drive letter, so a colon could not separate them.
constexpr char kListSeparator = ';';
#else
constexpr char kListSeparator = ':';
#endif

// `b.json` is written before `a.json`, so the expected order cannot come from the order of
// creation. The schema file ends in `.json` as well and must still be left out, as must the text
// file.
TEST(Startup, FoldersGiveTheirModelFilesInNameOrder) {
    ScratchFolder scratch;
    WriteTextFile(scratch.File("b.json"), Model("b", "B"));
    WriteTextFile(scratch.File("a.json"), Model("a", "A"));
    WriteTextFile(scratch.File("printer-model.schema.json"), "{}");
    WriteTextFile(scratch.File("notes.txt"), "");
    EXPECT_EQ(ModelFilesFrom(scratch.path()),
              (std::vector<std::string>{scratch.File("a.json"), scratch.File("b.json")}));
    // The doubled separator makes an empty entry, which is dropped. `x.json` was never written,
    // yet it is expected in the result: files named in a list are passed on without a check that
    // they exist, in the order given.
    const std::string list =
        scratch.File("b.json") + kListSeparator + kListSeparator + scratch.File("x.json");
    EXPECT_EQ(ModelFilesFrom(list),
              (std::vector<std::string>{scratch.File("b.json"), scratch.File("x.json")}));
    EXPECT_TRUE(ModelFilesFrom("").empty());
}

// Files 1 and 3 claim the same address and the earlier one keeps it, so the result depends on the
// name order that `ModelFilesFrom` gives. A bad file does not stop the load: file 4 is still read
// after two skips.
TEST(Startup, BadFilesAndClaimedAddressesAreSkippedWithAWarning) {
    ScratchFolder scratch;
    WriteTextFile(scratch.File("1.json"), Model("here", "First"));
    WriteTextFile(scratch.File("2.json"), "{ not json");
    WriteTextFile(scratch.File("3.json"), Model("here", "Second"));
    WriteTextFile(scratch.File("4.json"), Model("there", "Third"));
    std::vector<std::string> warnings;
    const auto model = LoadModelFiles(ModelFilesFrom(scratch.path()), warnings);
    ASSERT_EQ(model.servers.size(), 2u);
    EXPECT_EQ(model.servers[0].printer.deviceNames.front(), "First");
    EXPECT_EQ(model.servers[1].printer.deviceNames.front(), "Third");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("2.json: not valid JSON"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("address \"here\" is claimed"), std::string::npos) << warnings[1];
}

TEST(Startup, SavedSelectionsAreLaidOverFileModelsOnly) {
    ScratchFolder scratch;
    ASSERT_EQ(SaveSelections(scratch.path(), "kept", {{"ColorMode", "Grayscale"}}), "");
    corvanesim::Model model = BuiltInModel();
    // The copy differs from the first server only in the `stateName` set next, so that name alone
    // decides which of the two gets the saved "Grayscale". `push_back` accepts a reference to an
    // element of its own vector.
    model.servers.push_back(model.servers.front());
    model.servers.back().printer.stateName = "kept";
    std::vector<std::string> warnings;
    ApplySavedSelections(model, scratch.path(), warnings);
    EXPECT_EQ(model.servers[0].printer.colorKeys[0].selected, "Color");  // built-in: never from disk
    EXPECT_EQ(model.servers[1].printer.colorKeys[0].selected, "Grayscale");
    EXPECT_TRUE(warnings.empty());
}

// An entry reads as entry point, optional colon and match, equals sign and result, with commas
// between entries. The result may be negative or hexadecimal: `0x8` gives 8.
TEST(Startup, InjectedFailuresAnswerEveryMatchingCall) {
    std::vector<std::string> warnings;
    const auto scripts = ParseInjectedFailures(
        "ATTR_openSession=-12,ATTR_getAttributeValues:vidInputNumOfTrays=-10,,CLDF_openSession=0x8,"
        "broken,=5,X=,Y=12abc",
        warnings);
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0].entryPoint, "ATTR_openSession");
    // No colon in the entry leaves `match` empty, unlike the next entry, whose text after the
    // colon becomes the match.
    EXPECT_FALSE(scripts[0].match);
    EXPECT_EQ(scripts[0].result, -12);
    EXPECT_EQ(scripts[0].remaining, -1);
    EXPECT_EQ(scripts[1].entryPoint, "ATTR_getAttributeValues");
    EXPECT_EQ(scripts[1].match, "vidInputNumOfTrays");
    EXPECT_EQ(scripts[1].result, -10);
    EXPECT_EQ(scripts[2].result, 8);
    // The four are `broken` (no equals sign), `=5` (no entry point), `X=` (no result) and
    // `Y=12abc` (text after the number). The empty entry between two commas gives neither a script
    // nor a warning.
    EXPECT_EQ(warnings.size(), 4u);
}

}  // namespace
}  // namespace corvanesim
