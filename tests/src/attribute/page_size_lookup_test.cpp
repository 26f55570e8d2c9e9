/*
 * Exercises LookupPageSize, which finds a media name's entry in a .pge file beside the module and
 * copies it into a caller's 64-byte buffer. The fixture points the module path at a scratch
 * folder, so tests write their own .pge files there and reach them through the real path building.
 * The Lookup helper calls the function and checks for overruns, while the platform records the
 * profile reads. Tests therefore judge both the returned text and which file was asked for, or
 * that none was.
 */
#include "attribute/page_size_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recording_platform.h"
#include "test_files.h"

namespace vezavodi {
namespace {

class PageSizeLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform.moduleFileName = folder.File("VEZAVODI.dll");
        // The fill must come before the copy. "stale" then sits at the front, so an expected empty
        // text proves the function wrote one, and the bytes past the 64 keep their 'Z' as a guard.
        std::memset(buffer, 'Z', sizeof buffer);
        std::strcpy(buffer, "stale");
    }

    std::string Lookup(const char* ppdName, const char* mediaName) {
        LookupPageSize(ppdName, mediaName, buffer);
        EXPECT_EQ(buffer[kPageSizeBufferSize], 'Z') << "written past the 64-byte buffer";
        // strnlen bounds the read, so a missing terminator yields a 64-character string instead of
        // running on into the guard bytes.
        return std::string(buffer, strnlen(buffer, kPageSizeBufferSize));
    }

    // Files read, without section and key.
    std::vector<std::string> FilesRead() const {
        std::vector<std::string> files;
        // A recorded read has the form path|section|key, so the text before the first '|' is the
        // path.
        for (const auto& read : platform.profileReads) files.push_back(read.substr(0, read.find('|')));
        return files;
    }

    test::RecordingPlatform platform;
    test::ScratchFolder folder;
    char buffer[kPageSizeBufferSize + 8];
};

TEST_F(PageSizeLookupTest, ReadsTheEntryOfTheMediaNameBesideTheModule) {
    // The file tests the parsing too: a decoy A4 under another section, a section name in
    // different case, blanks around key and value, and quotes that must not reach the result.
    test::WriteTextFile(
        folder.File("MYPRN.pge"),
        "; page sizes\n[Other]\nA4=wrong section\n[pagesize]\n a4 = \"A4 210x297\" \nLetter=8.5x11\n");
    EXPECT_EQ(Lookup("MYPRN", "A4"), "A4 210x297");
    EXPECT_EQ(Lookup("MYPRN", "Letter"), "8.5x11");
    EXPECT_EQ(platform.profileReads,
              (std::vector<std::string>{folder.File("MYPRN.pge") + "|PageSize|A4",
                                        folder.File("MYPRN.pge") + "|PageSize|Letter"}));
}

TEST_F(PageSizeLookupTest, EmptyOrNullPpdNameReadsPagesizePge) {
    test::WriteTextFile(folder.File("pagesize.pge"), "[PageSize]\nA4=from pagesize\n");
    EXPECT_EQ(Lookup("", "A4"), "from pagesize");
    EXPECT_EQ(Lookup(nullptr, "A4"), "from pagesize");
}

TEST_F(PageSizeLookupTest, MissingFileSectionOrEntryGivesEmptyText) {
    EXPECT_EQ(Lookup("NOFILE", "A4"), "");
    test::WriteTextFile(folder.File("NOSECTION.pge"), "[Sizes]\nA4=x\n");
    EXPECT_EQ(Lookup("NOSECTION", "A4"), "");
    test::WriteTextFile(folder.File("NOENTRY.pge"), "[PageSize]\nLetter=x\n");
    EXPECT_EQ(Lookup("NOENTRY", "A4"), "");
}

// A name that states its size is looked up like any other: the file's entry
// or the empty text, never a size worked out from the name.
TEST_F(PageSizeLookupTest, NamesThatStateTheirSizeGiveOnlyTheFilesEntry) {
    // The second entry exists but has no value, and the names looped over below, apart from that
    // one, have no entry. Both cases must give the empty text.
    test::WriteTextFile(folder.File("IPP.pge"),
                        "[PageSize]\niso_a4_210x297mm=A4 from the file\nna_letter_8.5x11in=\n");
    EXPECT_EQ(Lookup("IPP", "iso_a4_210x297mm"), "A4 from the file");
    for (const char* name :
         {"na_letter_8.5x11in", "na_index-4x6_4x6in", "custom_120x120mm", "a4", "na-legal"}) {
        EXPECT_EQ(Lookup("IPP", name), "") << name;
    }
    EXPECT_EQ(Lookup("NOFILE", "iso-a3"), "");
}

TEST_F(PageSizeLookupTest, NullMediaNameGivesEmptyTextWithoutReading) {
    EXPECT_EQ(Lookup("MYPRN", nullptr), "");
    EXPECT_TRUE(platform.profileReads.empty());
}

TEST_F(PageSizeLookupTest, LongValueIsCutTo63Characters) {
    // 63 characters plus the terminator fill the 64 bytes exactly.
    test::WriteTextFile(folder.File("LONG.pge"), "[PageSize]\nA4=" + std::string(100, 'p') + "\n");
    EXPECT_EQ(Lookup("LONG", "A4"), std::string(63, 'p'));
}

TEST_F(PageSizeLookupTest, FileIsReadAfreshEveryTime) {
    test::WriteTextFile(folder.File("FRESH.pge"), "[PageSize]\nA4=first\n");
    EXPECT_EQ(Lookup("FRESH", "A4"), "first");
    // Rewriting the same path between two lookups would expose a cached value.
    test::WriteTextFile(folder.File("FRESH.pge"), "[PageSize]\nA4=second\n");
    EXPECT_EQ(Lookup("FRESH", "A4"), "second");
}

TEST_F(PageSizeLookupTest, FolderEndsAtTheLastSeparatorOfEitherKind) {
    // In the first path the last separator is a backslash, in the second a slash. Stopping at the
    // wrong kind would give C:\drivers/MYPRN.pge for the first. The third has no separator, so the
    // file name stands alone.
    platform.moduleFileName = "C:\\drivers/x86\\VEZAVODI.DLL";
    Lookup("MYPRN", "A4");
    platform.moduleFileName = "C:/drivers\\x64/VEZAVODI.DLL";
    Lookup("MYPRN", "A4");
    platform.moduleFileName = "VEZAVODI.DLL";
    Lookup("MYPRN", "A4");
    EXPECT_EQ(FilesRead(), (std::vector<std::string>{"C:\\drivers/x86\\MYPRN.pge",
                                                     "C:/drivers\\x64/MYPRN.pge", "MYPRN.pge"}));
}

TEST_F(PageSizeLookupTest, PathOver255CharactersIsNotRead) {
    // Folder, PPD name and ".pge": 255 characters fit the 256-byte path, 256 do not.
    const std::string folderPath = "C:\\" + std::string(200, 'd') + "\\";
    platform.moduleFileName = folderPath + "VEZAVODI.DLL";
    // The folder is 3 + 200 + 1 = 204 characters, which leaves 255 - 204 - 4 = 47 for the name.
    const std::string fits(255 - folderPath.size() - 4, 'n');
    const std::string tooLong = fits + "n";
    EXPECT_EQ(Lookup(fits.c_str(), "A4"), "");
    EXPECT_EQ(FilesRead(), std::vector<std::string>{folderPath + fits + ".pge"});
    EXPECT_EQ(Lookup(tooLong.c_str(), "A4"), "");
    EXPECT_EQ(FilesRead().size(), 1u) << "the longer path must not be read";
}

TEST_F(PageSizeLookupTest, UnknownModuleFileGivesEmptyTextWithoutReading) {
    platform.moduleFileNameKnown = false;
    EXPECT_EQ(Lookup("MYPRN", "A4"), "");
    EXPECT_TRUE(platform.profileReads.empty());
}

TEST_F(PageSizeLookupTest, NullBufferWritesNothing) {
    // Called directly because Lookup passes the fixture's own buffer.
    LookupPageSize("MYPRN", "A4", nullptr);
    EXPECT_TRUE(platform.profileReads.empty());
}

}  // namespace
}  // namespace vezavodi
