// The page-size files as written: what VEZAVODI can look up in them, and the
// tables of names they are written from.
#include "pagesize/page_size_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pagesize/bundled_page_size_files.h"
#include "pagesize/legacy_media_names.h"
#include "pagesize/standard_media_names.h"
#include "vezavodi.h"

namespace vezavodi::pagesize {
namespace {

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The page size of `name` among `entries`, or "(none)".
std::string PageSizeOf(const std::vector<PageSizeEntry>& entries, std::string_view name) {
    for (const PageSizeEntry& entry : entries) {
        if (entry.name == name) return entry.pageSize;
    }
    return "(none)";
}

bool IsStandardName(std::string_view name) {
    return std::find(std::begin(kStandardMediaNames), std::end(kStandardMediaNames), name) !=
           std::end(kStandardMediaNames);
}

// Every entry is one VEZAVODI can reach and deliver whole: a name that fits
// the tray's media-name buffer (a longer one arrives cut and never matches),
// a page size that fits its buffer and that the reader hands out as written,
// a name it takes as an entry name, each name once as it compares them
// (without case).
TEST(PageSizeFile, BundledFilesHoldOnlyEntriesVezavodiDeliversWhole) {
    for (const PageSizeFile& file : BundledPageSizeFiles()) {
        std::set<std::string> names;
        for (const PageSizeEntry& entry : Entries(file)) {
            const std::string where = std::string(file.fileName) + ": " + entry.name;
            ASSERT_FALSE(entry.pageSize.empty()) << where;
            EXPECT_LT(entry.name.size(), std::size_t{VEZAVODI_NAME_SIZE}) << where;
            EXPECT_LT(entry.pageSize.size(), std::size_t{VEZAVODI_PAGE_SIZE_SIZE}) << where;
            EXPECT_EQ(entry.name.find_first_of("=;[]\"' \t\r\n"), std::string::npos) << where;
            // The reader drops blanks around a value and one pair of quotes.
            EXPECT_EQ(entry.pageSize.find_first_of("\r\n"), std::string::npos) << where;
            EXPECT_EQ(std::string("\"' \t").find(entry.pageSize.front()), std::string::npos) << where;
            EXPECT_EQ(std::string("\"' \t").find(entry.pageSize.back()), std::string::npos) << where;
            EXPECT_TRUE(names.insert(LowerCase(entry.name)).second) << where << " twice";
        }
    }
}

// Each file has its own entries first and as they are, then every standard
// name; the IPP file the legacy keywords too.
TEST(PageSizeFile, BundledFilesListEveryStandardName) {
    for (const PageSizeFile& file : BundledPageSizeFiles()) {
        const std::vector<PageSizeEntry> entries = Entries(file);
        std::set<std::string> names;
        for (const PageSizeEntry& entry : entries) names.insert(entry.name);
        for (std::string_view name : kStandardMediaNames) {
            EXPECT_EQ(names.count(std::string(name)), 1u) << file.fileName << ": " << name;
        }
        for (std::size_t i = 0; i < file.ownEntries.size(); ++i) {
            EXPECT_EQ(entries.at(i).name, file.ownEntries[i].name);
            EXPECT_EQ(entries.at(i).pageSize, file.ownEntries[i].pageSize);
        }
        for (const std::string& keyword : LegacyKeywords()) {
            EXPECT_EQ(names.count(keyword), file.legacyKeywords ? 1u : 0u)
                << file.fileName << ": " << keyword;
        }
    }
}

// Each legacy keyword stands for a name of the table; the series' sizes are
// worked out by halving size 0, so a size mistyped in the table shows here.
TEST(PageSizeFile, EveryLegacyKeywordStandsForAStandardName) {
    for (const std::string& keyword : LegacyKeywords()) {
        EXPECT_TRUE(IsStandardName(LegacySizeName(keyword)))
            << keyword << " gives " << LegacySizeName(keyword);
    }
}

// An own entry takes the place of the generated one of its name in any letter
// case, and gives its text to the legacy keywords of its size.
TEST(PageSizeFile, OwnEntriesComeFirstAndWin) {
    const PageSizeFile file{"test.pge",
                            "First line\n\nthird line",
                            {{"ISO_A4_210x297mm", "A4 of our own"}, {"Custom", "Whatever"}},
                            true};
    const std::vector<PageSizeEntry> entries = Entries(file);
    auto pageSizeOf = [&](std::string_view name) { return PageSizeOf(entries, name); };
    EXPECT_EQ(pageSizeOf("ISO_A4_210x297mm"), "A4 of our own");
    EXPECT_EQ(pageSizeOf("iso_a4_210x297mm"), "(none)");
    for (const char* keyword : {"a4", "iso-a4", "iso-a4-white"}) {
        EXPECT_EQ(pageSizeOf(keyword), "A4 of our own") << keyword;
    }
    EXPECT_EQ(pageSizeOf("iso_a5_148x210mm"), "A5 (148 x 210 mm)");
    EXPECT_EQ(pageSizeOf("iso-a5"), "A5 (148 x 210 mm)");

    const std::string text = FileText(file, {entries[0], entries[1]});
    EXPECT_EQ(text,
              "; First line\n;\n; third line\n[PageSize]\nISO_A4_210x297mm=A4 of our own\nCustom=Whatever\n");
}

TEST(PageSizeFile, IppFileKeepsTheEnvelopeItsNameCannotGive) {
    const PageSizeFile& ipp = BundledPageSizeFiles().at(0);
    ASSERT_EQ(ipp.fileName, "ipp-bridge.pge");
    const std::vector<PageSizeEntry> entries = Entries(ipp);
    for (const char* name : {"na_number-10_4.125x9.5in", "na-number-10-envelope"}) {
        EXPECT_EQ(PageSizeOf(entries, name), "Envelope #10 (4.125 x 9.5 in)") << name;
    }
}

}  // namespace
}  // namespace vezavodi::pagesize
