/*
 * Exercises the three JobTPlate calls through a connected handle, with a simulated library whose
 * results, outputs and call log the tests control. JobTPlate_QueryTemplateNames fetches a listing
 * that stays with the handle, and JobTPlate_GetTemplateNames then reads entries from it by index
 * without calling the library again, so a test lists first and reads afterwards.
 * JobTPlate_GetTemplateItems needs no listing and asks the library on each successful read. Output
 * arguments start with recognisable old values, which shows whether a call wrote to them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "context_fixture.h"

namespace vezavodi {
namespace {

using test::ContextTest;

class JobTemplateTest : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        platform.profile["ErrorEnabled"] = "on";
        Connect();
        // Dropped after connecting, because the null-argument test compares the whole list of
        // debug lines and must see only its own.
        platform.debugLines.clear();
    }

    int32_t List() {
        // No listing yields -1, so a call that reports success without writing the count fails the
        // caller's comparison. The check below is EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        int32_t count = -1;
        EXPECT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), QUERY_RESULT_OK);
        return count;
    }

    // Name and time of entry `index`, read over a buffer holding old text.
    std::pair<std::string, int32_t> Read(int32_t index) {
        // An index out of range must still succeed and overwrite both outputs with "" and 0. If
        // either were left alone, "old name" or 12345 would show up in the result.
        char name[VEZAVODI_TEMPLATE_NAME_SIZE] = "old name";
        int32_t time = 12345;
        EXPECT_EQ(JobTPlate_GetTemplateNames(&handle, &index, name, &time), QUERY_RESULT_OK);
        return {name, time};
    }
};

using Listed = std::pair<std::string, int32_t>;

TEST_F(JobTemplateTest, ListsTheTemplatesAndReadsEveryEntryByIndex) {
    // The times probe the narrowing to int32_t: 0x123456789 loses its top bit and becomes
    // 0x23456789, and 0xFFFFFFFF has all 32 bits set and so reads as -1.
    sim.SetJobTemplates({{"Alpha", 5}, {"Beta", 0x1'2345'6789ULL}, {"Gamma", 0xFFFF'FFFFULL}});
    ASSERT_EQ(List(), 3);
    const auto calls = sim.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so 0 means that the call
    // begins with this text.
    EXPECT_EQ(calls[0].rfind("RQMM_getJobTemplates(@", 0), 0u);
    EXPECT_NE(calls[0].find(", null)"), std::string::npos) << calls[0];

    EXPECT_EQ(Read(0), Listed("Alpha", 5));
    EXPECT_EQ(Read(1), Listed("Beta", 0x23456789)) << "only the low 32 bits of the time";
    EXPECT_EQ(Read(2), Listed("Gamma", -1));
    EXPECT_EQ(Read(0), Listed("Alpha", 5)) << "reading an entry moves nothing";
    EXPECT_EQ(Read(3), Listed("", 0)) << "one past the last";
    EXPECT_EQ(Read(-1), Listed("", 0));
    EXPECT_EQ(Read(INT32_MIN), Listed("", 0));
    EXPECT_EQ(sim.Calls().size(), 1u) << "entries are read from the stored listing";
    EXPECT_TRUE(platform.errorBoxes.empty());
}

TEST_F(JobTemplateTest, NoEntryBeforeTheFirstListing) {
    EXPECT_EQ(Read(0), Listed("", 0));
    EXPECT_TRUE(sim.Calls().empty());
}

// Index 1 is valid in the first listing and past the end of the second, so a leftover entry would
// show up as "Booklet".
TEST_F(JobTemplateTest, ShorterSecondListingReplacesTheFirst) {
    ASSERT_EQ(List(), 2);
    EXPECT_EQ(Read(1), Listed("Booklet", 5));
    sim.SetJobTemplates({{"Only", 7}});
    ASSERT_EQ(List(), 1);
    EXPECT_EQ(Read(0), Listed("Only", 7));
    EXPECT_EQ(Read(1), Listed("", 0));
}

// The 100 characters must fill the record for the cut to show, so the test needs a
// VEZAVODI_TEMPLATE_NAME_SIZE of at most 101. One byte of it goes to the terminator.
TEST_F(JobTemplateTest, LongNameIsReadWithinItsRecord) {
    const std::string longName(100, 'n');
    sim.SetJobTemplates({{longName.c_str(), 1}});
    ASSERT_EQ(List(), 1);
    EXPECT_EQ(Read(0).first, std::string(VEZAVODI_TEMPLATE_NAME_SIZE - 1, 'n'));
}

TEST_F(JobTemplateTest, ListingFailureReturnsTheLibraryCodeAndKeepsTheOldListing) {
    ASSERT_EQ(List(), 2);
    sim.ScriptResult("RQMM_getJobTemplates", -12);
    int32_t count = 77;
    EXPECT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), -12);
    // A failed query leaves the caller's count alone as well as the stored entries.
    EXPECT_EQ(count, 77);
    EXPECT_TRUE(platform.errorBoxes.empty()) << "job-template failures show no box";
    EXPECT_EQ(Read(0), Listed("Default", 1700000000));
}

class MalformedListingTest : public JobTemplateTest, public ::testing::WithParamInterface<int32_t> {};

// Unlike a library error, a malformed listing counts as success: List() expects QUERY_RESULT_OK,
// and the two entries fetched first are replaced by none.
TEST_P(MalformedListingTest, ReadsAsAnEmptyListing) {
    ASSERT_EQ(List(), 2);
    sim.ScriptOutput("RQMM_getJobTemplates", nullptr, GetParam());
    EXPECT_EQ(List(), 0);
    EXPECT_EQ(Read(0), Listed("", 0));
}

// A null array with records promised, and a negative count.
INSTANTIATE_TEST_SUITE_P(Counts, MalformedListingTest, ::testing::Values(3, -4));

// The length includes the terminator: "Copies=2" has 8 characters and is reported as 9.
struct ItemCase {
    const char* name;
    const char* text;      // what the library hands out
    int32_t length;        // what it reports
    const char* expected;  // null: the buffer is not written
};

class TemplateItemTest : public JobTemplateTest, public ::testing::WithParamInterface<ItemCase> {};

// With "abcdef" and length 4, three characters and a terminator fill text[0] to text[3], and
// text[4] must still be '#'. A length of 1 writes only the terminator, while a length of zero or
// less, or a null text, leaves the buffer as it was.
TEST_P(TemplateItemTest, CopiesAtMostLengthMinusOneCharacters) {
    const ItemCase& item = GetParam();
    sim.ScriptOutput("RQMM_getJobTemplateItem", item.text, item.length);
    char text[64];
    std::memset(text, '#', sizeof text);
    // Ends the filler, so that an unwritten buffer can be read as a string of 63 '#'.
    text[sizeof text - 1] = '\0';
    const std::string untouched(text);
    int32_t length = 99;
    ASSERT_EQ(JobTPlate_GetTemplateItems(&handle, 4, text, &length), QUERY_RESULT_OK);
    EXPECT_EQ(std::string(text), item.expected ? std::string(item.expected) : untouched);
    EXPECT_EQ(length, item.length) << "the length as the library reported it";
    if (item.expected != nullptr) {
        // Cases that expect a copy need a length below 63, since text[63] holds the filler's
        // terminator.
        EXPECT_EQ(text[item.length], '#') << "nothing written past the length";
    }
    // Holds for the cases that copy nothing too: the text handed out is released on those paths as
    // well.
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TemplateItemTest,
                         ::testing::Values(ItemCase{"Whole", "Copies=2", 9, "Copies=2"},
                                           ItemCase{"CutToLength", "abcdef", 4, "abc"},
                                           ItemCase{"LengthPastTheText", "ab", 50, "ab"},
                                           ItemCase{"LengthOne", "abc", 1, ""},
                                           ItemCase{"LengthZero", "abc", 0, nullptr},
                                           ItemCase{"NegativeLength", "abc", -4, nullptr},
                                           ItemCase{"NullText", nullptr, 5, nullptr}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(JobTemplateTest, ReadsAnItemOfTheServer) {
    char text[VEZAVODI_TEXT_SIZE] = "";
    int32_t length = 0;
    ASSERT_EQ(JobTPlate_GetTemplateItems(&handle, 1, text, &length), QUERY_RESULT_OK);
    EXPECT_STREQ(text, "Duplex=On");
    EXPECT_EQ(length, 10);
    const auto calls = sim.CallsOf("RQMM_getJobTemplateItem");
    ASSERT_EQ(calls.size(), 1u);
    // The index reaches the library unchanged, as the argument before the output pointers.
    EXPECT_NE(calls[0].find(", 1, @"), std::string::npos) << calls[0];
    EXPECT_EQ(sim.LiveAllocations(), 0);
}

// The first code comes from the simulated server's own answer to index 40, the second from a
// scripted result; both pass through unchanged.
TEST_F(JobTemplateTest, ItemFailureReturnsTheLibraryCodeAndWritesNothing) {
    char text[16] = "untouched";
    int32_t length = 99;
    EXPECT_EQ(JobTPlate_GetTemplateItems(&handle, 40, text, &length), -15);
    sim.ScriptResult("RQMM_getJobTemplateItem", -12);
    EXPECT_EQ(JobTPlate_GetTemplateItems(&handle, 0, text, &length), -12);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(length, 99);
    EXPECT_TRUE(platform.errorBoxes.empty());
}

TEST_F(JobTemplateTest, NullArgumentsAreRefusedAfterTheDebugLine) {
    VEZAVODI_HANDLE none = nullptr;
    int32_t number = 0;
    char text[VEZAVODI_TEMPLATE_NAME_SIZE];
    EXPECT_EQ(JobTPlate_QueryTemplateNames(nullptr, &number), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(JobTPlate_QueryTemplateNames(&none, &number), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(JobTPlate_QueryTemplateNames(&handle, nullptr), QUERY_RESULT_BAD_PARAM);
    // One variable can serve as both index and time here, because a refused call stops before
    // using either.
    EXPECT_EQ(JobTPlate_GetTemplateNames(&none, &number, text, &number), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(JobTPlate_GetTemplateNames(&handle, nullptr, text, &number), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(JobTPlate_GetTemplateNames(&handle, &number, nullptr, &number), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(JobTPlate_GetTemplateNames(&handle, &number, text, nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(JobTPlate_GetTemplateItems(&none, 0, text, &number), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(JobTPlate_GetTemplateItems(&handle, 0, nullptr, &number), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(JobTPlate_GetTemplateItems(&handle, 0, text, nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_TRUE(sim.Calls().empty());
    // Three, four and three lines, in the order of the calls above; a call added there needs its
    // line here.
    EXPECT_EQ(platform.debugLines,
              (std::vector<std::string>{"JobTPlate_QueryTemplateNames\n", "JobTPlate_QueryTemplateNames\n",
                                        "JobTPlate_QueryTemplateNames\n", "JobTPlate_GetTemplateNames\n",
                                        "JobTPlate_GetTemplateNames\n", "JobTPlate_GetTemplateNames\n",
                                        "JobTPlate_GetTemplateNames\n", "JobTPlate_GetTemplateItems\n",
                                        "JobTPlate_GetTemplateItems\n", "JobTPlate_GetTemplateItems\n"}));
}

}  // namespace
}  // namespace vezavodi
