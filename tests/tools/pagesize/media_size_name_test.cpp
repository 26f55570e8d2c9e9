// Page sizes worked out from what a media name says of itself.
#include "pagesize/media_size_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vezavodi::pagesize {
namespace {

// A media name and the exact page size text expected for it.
struct Described {
    const char* name;
    const char* pageSize;
};

// A name is read as CLASS_NAME_WIDTHxHEIGHT with mm or in at its end. The sides are printed as
// they were written, so 100.5x200.05mm keeps its decimals, and only the last part counts as the
// size: na_index-4x6_4x6in takes its 4x6 name from the middle. Short codes go to capitals (sra3 to
// SRA3), while words get a capital each and lose their hyphens (small-photo to Small Photo).
TEST(MediaSizeName, SelfDescribingNamesGiveTheirSize) {
    const std::vector<Described> cases = {
        {"iso_a4_210x297mm", "A4 (210 x 297 mm)"},
        {"iso_sra3_320x450mm", "SRA3 (320 x 450 mm)"},
        {"iso_dl_110x220mm", "DL (110 x 220 mm)"},
        {"na_letter_8.5x11in", "Letter (8.5 x 11 in)"},
        {"na_index-4x6_4x6in", "Index 4x6 (4 x 6 in)"},
        {"na_number-10_4.125x9.5in", "Number 10 (4.125 x 9.5 in)"},
        {"jis_b5_182x257mm", "B5 (182 x 257 mm)"},
        {"jpn_hagaki_100x148mm", "Hagaki (100 x 148 mm)"},
        {"prc_16k_146x215mm", "16k (146 x 215 mm)"},
        {"oe_photo-l_3.5x5in", "Photo L (3.5 x 5 in)"},
        {"om_small-photo_100x150mm", "Small Photo (100 x 150 mm)"},
        {"om_juuro-ku-kai_198x275mm", "Juuro Ku Kai (198 x 275 mm)"},  // a word of two letters, not a code
        {"prc_1_102x165mm", "PRC 1 (102 x 165 mm)"},                   // a number only, after its class
        {"custom_120x120mm", "120 x 120 mm"},                          // a custom size carries no name
        {"custom_100.5x200.05mm", "100.5 x 200.05 mm"},
        {"custom_max_12x18in", "Max (12 x 18 in)"},
        {"asme_f_28x40in", "F (28 x 40 in)"},
    };
    for (const Described& c : cases) EXPECT_EQ(DescribedPageSize(c.name), c.pageSize) << c.name;
}

// These keywords hold no measures, so the size comes from what the keyword stands for. The series
// fit repeated halving of the longer side, rounded down: A4 is 210 x 297, so A5 is 148 x 210, as
// 297 / 2 = 148.5. The prefix matters, since iso-b5 is 176 x 250 and jis-b5 is 182 x 257. One
// ending such as -white or -transparent is ignored.
TEST(MediaSizeName, LegacyKeywordsGiveTheSizeTheyStandFor) {
    const std::vector<Described> cases = {
        {"a4", "A4 (210 x 297 mm)"},
        {"iso-a4", "A4 (210 x 297 mm)"},
        {"iso-a4-white", "A4 (210 x 297 mm)"},
        {"a0", "A0 (841 x 1189 mm)"},
        {"iso-a5", "A5 (148 x 210 mm)"},
        {"iso-a10", "A10 (26 x 37 mm)"},
        {"iso-b5", "B5 (176 x 250 mm)"},
        {"iso-b10", "B10 (31 x 44 mm)"},
        {"iso-c6", "C6 (114 x 162 mm)"},
        {"jis-b4", "B4 (257 x 364 mm)"},
        {"jis-b5", "B5 (182 x 257 mm)"},
        {"letter", "Letter (8.5 x 11 in)"},
        {"na-letter", "Letter (8.5 x 11 in)"},
        {"na-letter-transparent", "Letter (8.5 x 11 in)"},
        {"a", "Letter (8.5 x 11 in)"},  // the ANSI sizes by letter
        {"e", "E (34 x 44 in)"},
        {"legal", "Legal (8.5 x 14 in)"},
        {"na-legal", "Legal (8.5 x 14 in)"},
        {"executive", "Executive (7.25 x 10.5 in)"},
        {"tabloid", "Ledger (11 x 17 in)"},
        {"na-number-10-envelope", "Number 10 (4.125 x 9.5 in)"},
        {"iso-designated-long", "DL (110 x 220 mm)"},
    };
    for (const Described& c : cases) EXPECT_EQ(DescribedPageSize(c.name), c.pageSize) << c.name;
}

// Names that only look like sizes describe nothing: no size is made up.
TEST(MediaSizeName, OtherNamesDescribeNothing) {
    // Each name breaks one rule or a few: capitals, a missing or unknown unit, a side that is
    // absent, zero or has too many digits, a point without digits on both sides, a third side, or
    // an empty or overlong class. Among the keywords, the series end at 10, a number takes no
    // leading zero, b5 needs its prefix, and a second ending is too much.
    for (const char* name : {"",
                             "A4",
                             "Letter",
                             "A4 Plain",
                             "iso_a4",
                             "iso_a4_210x297",
                             "iso_a4_210x297cm",
                             "iso_a4_210x297m",
                             "iso_a4_x297mm",
                             "iso_a4_210xmm",
                             "iso_a4_0x297mm",
                             "iso_a4_0.0x297mm",
                             "iso_a4_210.x297mm",
                             "iso_a4_.5x297mm",
                             "iso_a4_123456x297mm",
                             "iso_a4_1.12345x297mm",
                             "iso_a4_210x297x1mm",
                             "iso_A4_210x297mm",
                             "ISO_a4_210x297mm",
                             "iso__210x297mm",
                             "iso_a 4_210x297mm",
                             "_a4_210x297mm",
                             "toolongclass_a4_210x297mm",
                             "na_210x297mm",
                             "custom_",
                             "iso-a11",
                             "iso-a04",
                             "b5",
                             "iso-a",
                             "letterhead-a4",
                             "iso-a4-white-white",
                             "jis-b5x",
                             "iso_a4_-210x297mm"}) {
        EXPECT_EQ(DescribedPageSize(name), "") << name;
    }
    // The middle part alone fills the limit, so the whole name is 14 characters over it. Its form
    // is otherwise that of a valid name, which leaves the length as the ground for refusing it.
    const std::string longName = "iso_" + std::string(kLongestMediaSizeName, 'a') + "_210x297mm";
    EXPECT_EQ(DescribedPageSize(longName), "");
}

}  // namespace
}  // namespace vezavodi::pagesize
