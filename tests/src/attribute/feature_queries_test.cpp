/*
 * Runs one set of tests over a table of exports that each ask the library for a single key and
 * return either a number or a text. A row sets one of two function pointers, and Call turns both
 * kinds of output into text, so that the tests can treat them alike. The remaining tests cover
 * what sets some exports apart: the reading of counts as decimal numbers, the value picked by
 * Attribute_GetMFPOption and the exact trace of one query. A session has to be open before a
 * query, which the fixture or the test itself sees to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "attribute/decimal_value.h"
#include "attribute_fixture.h"

namespace vezavodi {
namespace {

using test::AttributeTest;

using CountExport = decltype(&Attribute_GetNumTrays);
using FeatureExport = decltype(&Attribute_GetSorter);

// One export under test: a count (count != null) or a feature (feature != null).
struct ExportCase {
    const char* name;
    const char* key;
    CountExport count;
    FeatureExport feature;
    // False for an export that writes no log lines; the tests then expect an empty log instead of
    // two records for each query.
    bool traced;
};

// The name serves twice, as the test name and as the function name expected in the trace, so it
// must match the export exactly. Attribute_GetFinisherOption and Attribute_GetMFPOption read the
// same key, but differ in the value they pick and in tracing.
const ExportCase kExports[] = {
    {"Attribute_GetNumTrays", "vidInputNumOfTrays", Attribute_GetNumTrays, nullptr, true},
    {"Attribute_GetNumColors", "vidMarkerColorantNumOfColorants", Attribute_GetNumColors, nullptr, true},
    {"Attribute_GetSorter", "vidPrinterFeatureSorter", nullptr, Attribute_GetSorter, true},
    {"Attribute_GetDuplex", "vidPrinterFeatureDuplex", nullptr, Attribute_GetDuplex, true},
    {"Attribute_GetLowerTray", "vidPrinterFeatureLowerTray", nullptr, Attribute_GetLowerTray, true},
    {"Attribute_GetFax", "vidPrinterFeatureFax", nullptr, Attribute_GetFax, true},
    {"Attribute_GetFinisher", "vidPrinterFeatureFinisher", nullptr, Attribute_GetFinisher, true},
    {"Attribute_GetFaceDownUnit", "vidPrinterFeatureFaceDownUnit", nullptr, Attribute_GetFaceDownUnit, true},
    {"Attribute_GetFinisherType", "vidFinisherType", nullptr, Attribute_GetFinisherType, true},
    {"Attribute_GetFinisherOption", "vidFinisherOptions", nullptr, Attribute_GetFinisherOption, true},
    {"Attribute_GetMFPOption", "vidFinisherOptions", nullptr, Attribute_GetMFPOption, false},
};

// What an export answered: its result and its output as text.
struct Answer {
    int32_t result;
    // A count as decimal digits, or the text found in the feature buffer.
    std::string output;
};

constexpr char kUntouched[] = "untouched";
// Put into the output before a call; a count that still has this value afterwards was not written.
constexpr int32_t kUntouchedCount = -12345;

// Opens a session and switches error boxes on for each row, so a test can go straight to the query
// and count the boxes it causes.
class EachExportTest : public AttributeTest, public ::testing::WithParamInterface<ExportCase> {
protected:
    void SetUp() override {
        AttributeTest::SetUp();
        OpenSession();
        platform.profile["ErrorEnabled"] = "on";
    }

    // Calls whichever export the row names, with the output preset to a marker, and returns the
    // result and the output for comparison.
    Answer Call() {
        const ExportCase& e = GetParam();
        if (e.count != nullptr) {
            int32_t count = kUntouchedCount;
            const int32_t result = e.count(&handle, &count);
            return {result, std::to_string(count)};
        }
        // Eight bytes more than the export may use, filled with 'Z', so that a write past the end
        // lands in this array and can be seen.
        char value[VEZAVODI_FEATURE_SIZE + 8];
        std::memset(value, 'Z', sizeof value);
        // Overwrites the start of the fill with the marker and its terminator; the bytes behind
        // them stay 'Z'.
        std::strcpy(value, kUntouched);
        const int32_t result = e.feature(&handle, value, 0x5A5A5A5A);
        // Index VEZAVODI_FEATURE_SIZE is the first byte the export must leave alone.
        EXPECT_EQ(value[VEZAVODI_FEATURE_SIZE], 'Z') << "written past the 40-byte buffer";
        // Ends the text even if the export left no terminator. It must follow the check above,
        // because it overwrites the byte checked there.
        value[VEZAVODI_FEATURE_SIZE] = '\0';
        return {result, value};
    }

    bool isCount() const { return GetParam().count != nullptr; }

    void ExpectOneErrorBox(const char* name) {
        ASSERT_EQ(platform.errorBoxes.size(), 1u);
        // The box names the result first and has the library key as its caption.
        EXPECT_EQ(platform.errorBoxes[0], std::make_pair(std::string(name), std::string(GetParam().key)));
    }

    // The output after a failure: 0 for counts, untouched for features.
    std::string FailedOutput() const { return isCount() ? "0" : kUntouched; }
};

// The good case for each row: one value served, one query made under the row's key, and two trace
// records if the export is traced.
TEST_P(EachExportTest, ReadsItsKeyAndTracesTheCall) {
    const ExportCase& e = GetParam();
    // A count needs a text that parses as a number; for a feature the text should come back
    // unchanged.
    const std::vector<const char*> values{isCount() ? "17" : "Value"};
    sim.SetAttribute(e.key, 1, &values, nullptr);
    const Answer answer = Call();
    EXPECT_EQ(answer.result, QUERY_RESULT_OK);
    EXPECT_EQ(answer.output, isCount() ? "17" : "Value");
    EXPECT_EQ(QueriedKeys(), std::vector<std::string>{e.key});
    const auto calls = sim.CallsOf("ATTR_getAttributeValues");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find(", null, \"" + std::string(e.key) + "\", @"), std::string::npos) << calls[0];
    // The last seven characters are ", null)", which shows that the final argument of the library
    // call is null.
    EXPECT_EQ(calls[0].substr(calls[0].size() - 7), ", null)");

    if (!e.traced) {
        EXPECT_TRUE(platform.logLines.empty());
        return;
    }
    const auto records = TraceRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(TraceHeadings(),
              (std::vector<std::string>{
                  std::string(e.name) + "|About to call fnATTR_GetAttributeValues .",
                  std::string(e.name) + "|After calling fnATTR_GetAttributeValues , return value is 0"}));
    for (const auto& record : records) EXPECT_EQ(Field(record, "szKey"), e.key);
}

// The library's -18 becomes QUERY_RESULT_KEY_NOT_FOUND. A count is set to 0 on this path, while a
// feature buffer keeps what the caller had in it.
TEST_P(EachExportTest, LibraryFailureIsMappedWithTheKeyAsCaption) {
    sim.ScriptResultFor("ATTR_getAttributeValues", GetParam().key, -18);
    const Answer answer = Call();
    EXPECT_EQ(answer.result, QUERY_RESULT_KEY_NOT_FOUND);
    EXPECT_EQ(answer.output, FailedOutput());
    ExpectOneErrorBox("CORVANE_RESULT_KEY_NOT_FOUND");
}

// The query succeeds here, but there is no usable first value: the entry is null in one round, the
// whole array in the other. Both give the same error.
TEST_P(EachExportTest, MissingFirstValueIsValueNotFound) {
    const std::vector<const char*> nullEntry{nullptr};
    const std::vector<int32_t> flags{1};
    // The cast gives both list elements the same pointer type, without which the type of the list
    // could not be deduced.
    for (const auto* values : {&nullEntry, static_cast<const std::vector<const char*>*>(nullptr)}) {
        // ExpectOneErrorBox demands exactly one box, so the box of the round before has to go.
        platform.errorBoxes.clear();
        sim.SetAttribute(GetParam().key, 1, values, &flags);
        const Answer answer = Call();
        EXPECT_EQ(answer.result, QUERY_RESULT_VALUE_NOT_FOUND);
        EXPECT_EQ(answer.output, FailedOutput());
        ExpectOneErrorBox("CORVANE_RESULT_VALUE_NOT_FOUND");
    }
}

// An empty text differs from a null entry: the result is OK, a count reads 0 and a feature buffer
// becomes empty.
TEST_P(EachExportTest, EmptyFirstValueIsAValue) {
    const std::vector<const char*> values{""};
    sim.SetAttribute(GetParam().key, 1, &values, nullptr);
    const Answer answer = Call();
    EXPECT_EQ(answer.result, QUERY_RESULT_OK);
    EXPECT_EQ(answer.output, isCount() ? "0" : "");
}

TEST_P(EachExportTest, LongValueIsCutToTheBuffer) {
    // A count gets 63 digits, far beyond int32_t, and ends at 2147483647. A feature gets 45
    // letters, of which 39 fit beside the terminator.
    const std::string longValue = isCount() ? "123" + std::string(60, '4') : std::string(45, 'v');
    const std::vector<const char*> values{longValue.c_str()};
    sim.SetAttribute(GetParam().key, 1, &values, nullptr);
    const Answer answer = Call();
    EXPECT_EQ(answer.result, QUERY_RESULT_OK);
    if (isCount()) {
        EXPECT_EQ(answer.output, std::to_string(std::numeric_limits<int32_t>::max())) << "saturates";
    } else {
        EXPECT_EQ(answer.output, std::string(39, 'v'));
    }
}

// Tries a null pointer and a pointer to a null handle on each export.
TEST_P(EachExportTest, NullHandleIsRefusedBeforeTheLibrary) {
    const ExportCase& e = GetParam();
    VEZAVODI_HANDLE none = nullptr;
    int32_t count = kUntouchedCount;
    char value[VEZAVODI_FEATURE_SIZE] = "untouched";
    for (VEZAVODI_HANDLE* h : {static_cast<VEZAVODI_HANDLE*>(nullptr), &none}) {
        const int32_t result = e.count ? e.count(h, &count) : e.feature(h, value, 0);
        EXPECT_EQ(result, QUERY_RESULT_BAD_PARAM);
    }
    // Unlike after a library failure, the count is not set to 0 here: a refused handle leaves the
    // outputs alone.
    EXPECT_EQ(count, kUntouchedCount);
    EXPECT_STREQ(value, "untouched");
    EXPECT_TRUE(sim.Calls().empty());
    EXPECT_TRUE(platform.logLines.empty());
}

// The two kinds of export differ here: a count refuses a null output before the library is called,
// while a feature makes its query and returns the result of it.
TEST_P(EachExportTest, NullOutput) {
    const ExportCase& e = GetParam();
    if (isCount()) {
        EXPECT_EQ(e.count(&handle, nullptr), QUERY_RESULT_BAD_PARAM);
        EXPECT_TRUE(sim.Calls().empty());
        return;
    }
    // A feature is still queried, so a caller can test for it without a buffer.
    EXPECT_EQ(e.feature(&handle, nullptr, 0), QUERY_RESULT_OK);
    EXPECT_EQ(QueriedKeys(), std::vector<std::string>{e.key});
    // With the key gone the same call reports that, so the result alone tells the caller whether
    // the feature key exists.
    sim.RemoveAttribute(e.key);
    EXPECT_EQ(e.feature(&handle, nullptr, 0), QUERY_RESULT_KEY_NOT_FOUND);
    // Two queries with a before and an after record each give four; an untraced export gives none.
    EXPECT_EQ(TraceRecords().size(), e.traced ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Exports, EachExportTest, ::testing::ValuesIn(kExports),
                         [](const ::testing::TestParamInfo<ExportCase>& param) {
                             return std::string(param.param.name);
                         });

// ---- Counts read as decimal numbers ----------------------------------------

struct DecimalCase {
    const char* text;
    int32_t expected;
};

// Leading white space is skipped, one sign is accepted and digits are read up to the first other
// character. In "--3" and "- 3" no digit follows the sign directly, so both give 0. Numbers out of
// range stop at the nearest limit: "2147483648" gives 2147483647. Leading zeros do not bring a
// number closer to the limit, as the last row shows.
const DecimalCase kDecimalCases[] = {
    {"12", 12},
    {"12abc", 12},
    {" -3", -3},
    {"\t\n\v\f\r 42", 42},
    {"+7", 7},
    {"007", 7},
    {"abc", 0},
    {"", 0},
    {"-", 0},
    {"--3", 0},
    {"- 3", 0},
    {"3 4", 3},
    {"2147483647", std::numeric_limits<int32_t>::max()},
    {"2147483648", std::numeric_limits<int32_t>::max()},
    {"-2147483648", std::numeric_limits<int32_t>::min()},
    {"-2147483649", std::numeric_limits<int32_t>::min()},
    {"99999999999999999999999999999", std::numeric_limits<int32_t>::max()},
    {"-99999999999999999999999999999", std::numeric_limits<int32_t>::min()},
    {"00000000000000000000000000001", 1},
};

class DecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTest, ReadsTheLeadingNumber) {
    EXPECT_EQ(ReadDecimal(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalTest, ::testing::ValuesIn(kDecimalCases));

// A null text reads as 0, just like an empty one or one without digits.
TEST(DecimalTest, NullTextIsZero) {
    EXPECT_EQ(ReadDecimal(nullptr), 0);
}

using CountTest = AttributeTest;

// Checks through a real export that the rules of the table above apply to a served value, and that
// a text without digits is an OK result with count 0.
TEST_F(CountTest, CountExportReadsTheFirstValueAsDecimal) {
    OpenSession();
    const std::vector<int32_t> flags{1, 1};
    for (const DecimalCase& c : {DecimalCase{"12abc", 12}, DecimalCase{" -3", -3}, DecimalCase{"none", 0}}) {
        // The second value "99" is there to show up in the count if the export read any entry but
        // the first.
        const std::vector<const char*> values{c.text, "99"};
        sim.SetAttribute("vidMarkerColorantNumOfColorants", 2, &values, &flags);
        int32_t count = kUntouchedCount;
        EXPECT_EQ(Attribute_GetNumColors(&handle, &count), QUERY_RESULT_OK);
        EXPECT_EQ(count, c.expected) << c.text;
    }
}

// ---- The MFP option's choice of value ---------------------------------------

struct MfpCase {
    const char* description;
    std::vector<const char*> values;
    // The number the library reports, which may differ from the size of values. This lets a row
    // announce one entry or a negative number while two are present.
    int32_t count;
    const char* expected;
};

class MfpOptionTest : public AttributeTest, public ::testing::WithParamInterface<MfpCase> {};

// The second value is taken when the reported count covers it and the entry is not null; otherwise
// the first is. "Staple", "Punch" with count 1 gives "Staple". An empty second entry still counts
// as a value, so "Staple", "" with count 2 gives an empty text.
TEST_P(MfpOptionTest, ChoosesTheSecondValueWhenThereIsOne) {
    OpenSession();
    const MfpCase& c = GetParam();
    sim.SetAttribute("vidFinisherOptions", c.count, &c.values, nullptr);
    char value[VEZAVODI_FEATURE_SIZE] = "untouched";
    EXPECT_EQ(Attribute_GetMFPOption(&handle, value, 0), QUERY_RESULT_OK);
    EXPECT_STREQ(value, c.expected);
    // Has to come before the finisher query below, because that export does write to the log.
    EXPECT_TRUE(platform.logLines.empty());

    // The same served list, read by the export that stays with the first entry.
    char first[VEZAVODI_FEATURE_SIZE] = "untouched";
    EXPECT_EQ(Attribute_GetFinisherOption(&handle, first, 0), QUERY_RESULT_OK);
    EXPECT_STREQ(first, c.values[0]) << "the finisher option is always the first";
}

INSTANTIATE_TEST_SUITE_P(Lists, MfpOptionTest,
                         ::testing::Values(MfpCase{"three", {"Staple", "Punch", "Fold"}, 3, "Punch"},
                                           MfpCase{"one", {"Staple"}, 1, "Staple"},
                                           MfpCase{"nullSecond", {"Staple", nullptr}, 2, "Staple"},
                                           MfpCase{"countOne", {"Staple", "Punch"}, 1, "Staple"},
                                           MfpCase{"negativeCount", {"Staple", "Punch"}, -2, "Staple"},
                                           MfpCase{"emptySecond", {"Staple", ""}, 2, ""}),
                         [](const ::testing::TestParamInfo<MfpCase>& param) {
                             return std::string(param.param.description);
                         });

// ---- Golden trace of a feature query ----------------------------------------

constexpr char kSorterTrace[] = R"(...............................................................
Inside Function Attribute_GetSorter .
About to call fnATTR_GetAttributeValues .
Parameters...
{
    PPD Name = SAMPLE
    IP Address = localhost
    Device Name = ProductionColor 9000, Device Index = 0
    Attribute Handle, SecureHandle = {ATTR} 
    [
        Color -> CorvaneServerHandle
        (
            HostName = localhost
            UserName = guest
            Password = ########
            UID = {UID} : Time Out = 30 : TRPC Version = 2
        )
    ]
    LPARAM = 0
    Parameters
    [
        szKey = vidPrinterFeatureSorter
        Flags = ######
        Count = 0
    ]
}
...............................................................
Inside Function Attribute_GetSorter .
After calling fnATTR_GetAttributeValues , return value is 0
Parameters...
{
    PPD Name = SAMPLE
    IP Address = localhost
    Device Name = ProductionColor 9000, Device Index = 0
    Attribute Handle, SecureHandle = {ATTR} 
    [
        Color -> CorvaneServerHandle
        (
            HostName = localhost
            UserName = guest
            Password = ########
            UID = {UID} : Time Out = 30 : TRPC Version = 2
        )
    ]
    LPARAM = 0
    Parameters
    [
        szKey = vidPrinterFeatureSorter
        szValue = No
        Flags = 3
        Count = 2
    ]
}
)";

// Compares both records of one query with the golden text, including the blank after the attribute
// handle.
TEST_F(CountTest, SorterTraceMatchesTheGoldenText) {
    OpenSession();
    // Two values with different flags show what the after record prints: value and flags of the
    // first entry, "No" and 3, but the count of the whole list, 2. The before record has count 0
    // and no szValue line.
    const std::vector<const char*> values{"No", "Yes"};
    const std::vector<int32_t> flags{3, 1};
    sim.SetAttribute("vidPrinterFeatureSorter", 2, &values, &flags);
    char value[VEZAVODI_FEATURE_SIZE] = {};
    ASSERT_EQ(Attribute_GetSorter(&handle, value, 0), QUERY_RESULT_OK);
    EXPECT_STREQ(value, "No");
    // The context supplies the run's own UID and handle, which the golden text holds as
    // placeholders.
    const std::string expected =
        test::Substitute(kSorterTrace, {{"UID", std::to_string(context().server.UID)},
                                        {"ATTR", std::to_string(context().attribute.SecureHandle)}});
    EXPECT_EQ(platform.logLines, test::SplitLines(expected));
}

}  // namespace
}  // namespace vezavodi
