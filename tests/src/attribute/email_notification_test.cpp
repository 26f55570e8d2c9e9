/*
 * Checks the yes or no answer of Misc_GetEMail_Notification, which asks the library for
 * MAIL_capable and then for MAIL_enable and gives 1 when both choose YES. A key serves a list of
 * values with flags beside them, and the flags decide which value is chosen. The second key is
 * asked only after a yes from the first, so the table also holds the expected number of queries.
 * Missing keys, library failures and unusable lists read as no with an OK result, without trace or
 * error box. The last tests cover UpperCaseCopy by itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attribute/upper_case.h"
#include "attribute_fixture.h"

namespace vezavodi {
namespace {

using test::AttributeTest;

// The values and flags one attribute serves; no values means the key is
// missing.
struct Served {
    std::vector<const char*> values;
    // flags[i] belongs to values[i]. Bit 1 marks a first choice and bit 2 a second choice; 3
    // counts as first and 4 as neither.
    std::vector<int32_t> flags;
};

struct EmailCase {
    const char* name;
    Served capable;
    Served enable;
    int32_t answer;
    // Keys asked: 1 when MAIL_capable already settles the answer as no, otherwise 2.
    std::size_t queries;
};

const Served kYes{{"YES"}, {1}};

// Among equal choices the later entry wins: "NO", "YES" with flags 1, 1 gives YES. An empty first
// choice does not count: "YES", "" with flags 2, 1 falls back to the second choice and also gives
// YES. Letter case is ignored, but blanks are not trimmed, so " YES" is a no.
const EmailCase kEmailCases[] = {
    {"bothYes", kYes, kYes, 1, 2},
    {"anyLetterCase", {{"yEs"}, {1}}, {{"Yes"}, {2}}, 1, 2},
    {"capableNo", {{"NO"}, {1}}, kYes, 0, 1},
    {"enableNo", kYes, {{"no"}, {1}}, 0, 2},
    {"blanksAroundYes", {{" YES"}, {1}}, kYes, 0, 1},
    {"trailingBlank", kYes, {{"YES "}, {1}}, 0, 2},
    {"lastFirstChoiceWins", {{"NO", "YES"}, {1, 1}}, kYes, 1, 2},
    {"lastFirstChoiceWinsNo", {{"YES", "NO"}, {1, 1}}, kYes, 0, 1},
    {"firstChoiceBeatsSecond", {{"YES", "NO"}, {2, 1}}, kYes, 0, 1},
    {"secondChoiceWhenNoFirst", {{"NO", "YES"}, {4, 2}}, kYes, 1, 2},
    {"emptyFirstChoiceGivesWay", {{"YES", ""}, {2, 1}}, kYes, 1, 2},
    {"otherBitsNeverChosen", {{"YES"}, {4}}, kYes, 0, 1},
    {"bothBitsCountAsFirst", {{"YES"}, {3}}, kYes, 1, 2},
    {"capableMissing", {}, kYes, 0, 1},
    {"enableMissing", kYes, {}, 0, 2},
};

class EmailNotificationTest : public AttributeTest, public ::testing::WithParamInterface<EmailCase> {
protected:
    void SetUp() override {
        AttributeTest::SetUp();
        OpenSession();
        // Without this setting the empty errorBoxes in ExpectNoDiagnostics would prove little.
        platform.profile["ErrorEnabled"] = "on";
    }

    // An empty list removes the key, so that the query itself fails; it does not serve a list of
    // zero values.
    void Serve(const char* key, const Served& served) {
        if (served.values.empty()) {
            sim.RemoveAttribute(key);
            return;
        }
        sim.SetAttribute(key, static_cast<int32_t>(served.values.size()), &served.values, &served.flags);
    }

    void ExpectNoDiagnostics() {
        EXPECT_TRUE(platform.logLines.empty()) << "the e-mail query is not traced";
        EXPECT_TRUE(platform.errorBoxes.empty());
    }
};

TEST_P(EmailNotificationTest, AnswersByTheChosenValues) {
    const EmailCase& c = GetParam();
    Serve("MAIL_capable", c.capable);
    Serve("MAIL_enable", c.enable);
    int32_t answer = -1;
    EXPECT_EQ(Misc_GetEMail_Notification(&handle, &answer), QUERY_RESULT_OK);
    EXPECT_EQ(answer, c.answer);
    const std::vector<std::string> both{"MAIL_capable", "MAIL_enable"};
    // Takes the first one or two names of the list, which checks the number of queries and their
    // order together.
    EXPECT_EQ(QueriedKeys(), std::vector<std::string>(both.begin(), both.begin() + c.queries));
    for (const auto& call : sim.CallsOf("ATTR_getAttributeValues")) {
        EXPECT_NE(call.find("(@"), std::string::npos) << call;
        EXPECT_NE(call.find(", null, \"MAIL_"), std::string::npos) << call;
    }
    ExpectNoDiagnostics();
}

INSTANTIATE_TEST_SUITE_P(Cases, EmailNotificationTest, ::testing::ValuesIn(kEmailCases),
                         [](const ::testing::TestParamInfo<EmailCase>& param) {
                             // GoogleTest builds test names from this text, so the names in the
                             // table must be unique and free of blanks and punctuation.
                             return std::string(param.param.name);
                         });

using EmailFailureTest = EmailNotificationTest;

// These tests share the fixture but are not parameterized, so GetParam must not be used in them.
// The code -3 ends as answer 0 with an OK result instead of a mapped error.
TEST_F(EmailFailureTest, LibraryFailuresReadAsNo) {
    for (const char* key : {"MAIL_capable", "MAIL_enable"}) {
        sim.ScriptResultFor("ATTR_getAttributeValues", key, -3);
        int32_t answer = -1;
        EXPECT_EQ(Misc_GetEMail_Notification(&handle, &answer), QUERY_RESULT_OK);
        EXPECT_EQ(answer, 0) << key;
    }
    ExpectNoDiagnostics();
}

TEST_F(EmailFailureTest, NullArraysOrFirstValueChooseNothing) {
    const std::vector<const char*> nullFirst{nullptr, "YES"};
    const std::vector<const char*> yes{"YES"};
    const std::vector<int32_t> flags{1, 1};
    // Three lists that choose nothing: a null first value, no value array and no flag array. The
    // count passed is 1, so the "YES" behind the null lies outside the list.
    struct {
        const std::vector<const char*>* values;
        const std::vector<int32_t>* flags;
    } lists[] = {{&nullFirst, &flags}, {nullptr, &flags}, {&yes, nullptr}};
    for (const auto& list : lists) {
        sim.SetAttribute("MAIL_capable", 1, list.values, list.flags);
        int32_t answer = -1;
        EXPECT_EQ(Misc_GetEMail_Notification(&handle, &answer), QUERY_RESULT_OK);
        EXPECT_EQ(answer, 0);
    }
}

// A null after the first position acts like an empty text. It holds the first choice here, so the
// "YES" flagged 2 is taken.
TEST_F(EmailFailureTest, NullOrEmptyLaterEntryIsAnEmptyChoice) {
    const std::vector<const char*> values{"YES", nullptr};
    const std::vector<int32_t> flags{2, 1};
    sim.SetAttribute("MAIL_capable", 2, &values, &flags);
    int32_t answer = -1;
    EXPECT_EQ(Misc_GetEMail_Notification(&handle, &answer), QUERY_RESULT_OK);
    EXPECT_EQ(answer, 1) << "the null first choice gives way to the second";
}

TEST_F(EmailFailureTest, ValuesLongerThanTheBufferAreNeverYes) {
    // Begins with YES, but the blanks after it count, so even a shortened copy differs from "YES".
    const std::string longYes = "YES" + std::string(100, ' ');
    const std::string sixtyThree(63, 'y');
    for (const std::string& value : {longYes, sixtyThree, std::string(64, 'Y')}) {
        const std::vector<const char*> values{value.c_str()};
        const std::vector<int32_t> flags{1};
        sim.SetAttribute("MAIL_capable", 1, &values, &flags);
        int32_t answer = -1;
        EXPECT_EQ(Misc_GetEMail_Notification(&handle, &answer), QUERY_RESULT_OK);
        EXPECT_EQ(answer, 0);
    }
}

TEST_F(EmailFailureTest, NullArguments) {
    EXPECT_EQ(Misc_GetEMail_Notification(&handle, nullptr), QUERY_RESULT_BAD_PARAM);
    VEZAVODI_HANDLE none = nullptr;
    for (VEZAVODI_HANDLE* h : {static_cast<VEZAVODI_HANDLE*>(nullptr), &none}) {
        // Set anew in each round, so that the 0 must come from the call just made.
        int32_t answer = -1;
        EXPECT_EQ(Misc_GetEMail_Notification(h, &answer), QUERY_RESULT_BAD_PARAM);
        EXPECT_EQ(answer, 0) << "the answer is cleared before the handle is examined";
    }
    EXPECT_TRUE(sim.Calls().empty());
}

// ---- UpperCaseCopy ---------------------------------------------------------

TEST(UpperCaseCopyTest, ChangesOnlyAsciiLowerCaseLetters) {
    char out[64];
    // The bytes above 0x7F must stay as they are, whatever letters they mean in some code page.
    UpperCaseCopy("abc xyz-AZ09\xe4\xdf\xff", out);
    EXPECT_STREQ(out, "ABC XYZ-AZ09\xe4\xdf\xff");
    // These are the ASCII neighbours of the letter ranges: ` and { enclose a to z, @ and [ enclose
    // A to Z. An off-by-one range check would change one of them.
    UpperCaseCopy("`{@[", out);
    EXPECT_STREQ(out, "`{@[");
}

TEST(UpperCaseCopyTest, NullSourceGivesEmptyTextAndLongSourceIsCut) {
    char out[8];
    std::memset(out, 'Z', sizeof out);
    UpperCaseCopy(nullptr, out);
    EXPECT_STREQ(out, "");
    char small[5] = {'Z', 'Z', 'Z', 'Z', 'Z'};
    // Size 4 leaves room for three letters and the terminator; the fifth byte must keep its 'Z'.
    UpperCaseCopy("abcdefgh", small, 4);
    EXPECT_STREQ(small, "ABC");
    EXPECT_EQ(small[4], 'Z');
    UpperCaseCopy("abc", nullptr, 4);  // writes nothing, does not crash
    // With size 0 not even a terminator is written, so the earlier "ABC" survives.
    UpperCaseCopy("abc", small, 0);
    EXPECT_STREQ(small, "ABC");
}

}  // namespace
}  // namespace vezavodi
