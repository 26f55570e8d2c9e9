/*
 * Exercises opening and closing a session through Attribute_OpenSession and Attribute_CloseSession
 * against a simulated library. An open makes two library calls, attribute first and localization
 * second, and each call leaves a before and an after record in the log. Every test scripts library
 * results first if it needs them, then makes the call, then reads the outcome from the result,
 * from the calls kept by sim and from what platform collected. The field localizationOpen links
 * the two exports: when a tolerated localization failure has set it to 0, the close leaves
 * localization alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "attribute_fixture.h"

namespace vezavodi {
namespace {

using test::AttributeTest;
using AttributeSessionTest = AttributeTest;

// Four records, a before and an after one for each library call. {UID}, {ATTR} and {LOCAL} are
// filled in by the test, because their values are known only at run time. The text is compared
// line by line, so the blank at the end of the "Attribute Handle, SecureHandle" lines counts and
// an editor that trims line ends breaks the test; the "Local Handle" lines have no such blank. A
// before record shows handle 0 and an empty block, the after record the handle and its server
// data.
constexpr char kOpenTrace[] = R"(...............................................................
Inside Function Attribute_OpenSession .
About to call fnATTR_OpenSession .
Parameters...
{
    PPD Name = #######
    IP Address = ########
    Device Name = ########, Device Index = 0
    CorvaneServerHandle
    [
        HostName = localhost
        UserName = guest
        UID = {UID} : Time Out = 30 : TRPC Version = 2
    ]
    Attribute Handle, SecureHandle = 0 
    [
    ]
    LPARAM = 0
    Parameters
    [
        szKey = #######
        Flags = ######
        Count = 0
    ]
}
...............................................................
Inside Function Attribute_OpenSession .
After calling fnATTR_OpenSession , return value is 0
Parameters...
{
    PPD Name = #######
    IP Address = ########
    Device Name = ########, Device Index = 0
    CorvaneServerHandle
    [
        HostName = localhost
        UserName = guest
        UID = {UID} : Time Out = 30 : TRPC Version = 2
    ]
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
        szKey = #######
        Flags = ######
        Count = 0
    ]
}
...............................................................
Inside Function Attribute_OpenSession .
About to call fnLOCL_openSession .
Parameters...
{
    PPD Name = SAMPLE
    IP Address = localhost
    Device Name = ProductionColor 9000, Device Index = 0
    CorvaneServerHandle
    [
        HostName = localhost
        UserName = guest
        UID = {UID} : Time Out = 30 : TRPC Version = 2
    ]
    Local Handle, SecureHandle = 0
    [
    ]
    LPARAM = 0
    Parameters
    [
        szKey = #######
        Flags = ######
        Count = 0
        TempStr 1 = en
        TempStr 2 = Cp1252
    ]
}
...............................................................
Inside Function Attribute_OpenSession .
After calling fnLOCL_openSession , return value is 0
Parameters...
{
    PPD Name = SAMPLE
    IP Address = localhost
    Device Name = ProductionColor 9000, Device Index = 0
    CorvaneServerHandle
    [
        HostName = localhost
        UserName = guest
        UID = {UID} : Time Out = 30 : TRPC Version = 2
    ]
    Local Handle, SecureHandle = {LOCAL}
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
        szKey = #######
        Flags = ######
        Count = 0
        TempStr 1 = en
        TempStr 2 = Cp1252
    ]
}
)";

// A null locale and a null encoding turn into "en" and "Cp1252", seen both in the library call and
// as TempStr 1 and 2 in the trace.
TEST_F(AttributeSessionTest, OpenWithDefaultsOpensBothSessionsAndTracesThem) {
    ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
    EXPECT_EQ(context().localizationOpen, 1);
    const auto calls = sim.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // rfind with position 0 can match only at the start of the string, so comparing its result
    // with 0 is a prefix test; text found further on would give npos.
    EXPECT_EQ(calls[0].rfind("ATTR_openSession(@", 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find(", null)"), std::string::npos) << calls[0];
    EXPECT_EQ(calls[1].rfind("LOCL_openSession(@", 0), 0u) << calls[1];
    EXPECT_NE(calls[1].find(", 0, \"en\", \"Cp1252\", @"), std::string::npos) << calls[1];

    // Built after the open, since the handles printed in the after records are the ones the open
    // has put into the context.
    const std::string expected =
        test::Substitute(kOpenTrace, {{"UID", std::to_string(context().server.UID)},
                                      {"ATTR", std::to_string(context().attribute.SecureHandle)},
                                      {"LOCAL", std::to_string(context().local.SecureHandle)}});
    EXPECT_EQ(platform.logLines, test::SplitLines(expected));
}

TEST_F(AttributeSessionTest, CallerLocaleAndEncodingReachTheLibrary) {
    ASSERT_EQ(Attribute_OpenSession(&handle, "de", "UTF-8"), QUERY_RESULT_OK);
    const auto opens = sim.CallsOf("LOCL_openSession");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_NE(opens[0].find("\"de\", \"UTF-8\""), std::string::npos) << opens[0];
    const auto records = TraceRecords();
    // Two library calls with two records each make four; index 3 is the after record of the
    // localization open.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(Field(records[3], "TempStr 1"), "de");
    EXPECT_EQ(Field(records[3], "TempStr 2"), "UTF-8");
}

// Checks the limit from both sides: 16 characters are refused in either argument, 15 are accepted
// in both at once.
TEST_F(AttributeSessionTest, LocaleOrEncodingOverFifteenCharactersIsRefusedBeforeTheLibrary) {
    const std::string fifteen(15, 'x');
    const std::string sixteen(16, 'x');
    EXPECT_EQ(Attribute_OpenSession(&handle, sixteen.c_str(), nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Attribute_OpenSession(&handle, nullptr, sixteen.c_str()), QUERY_RESULT_BAD_PARAM);
    // Covers both refused calls above, so it has to stand before the successful open, which adds
    // calls and log lines of its own.
    EXPECT_TRUE(sim.Calls().empty());
    EXPECT_TRUE(platform.logLines.empty());

    ASSERT_EQ(Attribute_OpenSession(&handle, fifteen.c_str(), fifteen.c_str()), QUERY_RESULT_OK);
    const auto opens = sim.CallsOf("LOCL_openSession");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_NE(opens[0].find("\"" + fifteen + "\", \"" + fifteen + "\""), std::string::npos);
}

// The parameter is the result scripted for LOCL_openSession; both codes in the list below mean
// that the open goes on without localization.
class NoLocalizationTest : public AttributeTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(NoLocalizationTest, CountsAsSuccessWithoutErrorBoxAndCloseSkipsLocalization) {
    // Error boxes are switched on so that the empty list further down shows a decision of the open
    // and not the effect of a setting.
    platform.profile["ErrorEnabled"] = "on";
    sim.ScriptResult("LOCL_openSession", GetParam());
    ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
    EXPECT_EQ(context().localizationOpen, 0);
    EXPECT_TRUE(platform.errorBoxes.empty());
    EXPECT_TRUE(sim.CallsOf("ATTR_closeSession").empty()) << "the attribute session stays open";

    // Shows that the attribute session is usable although localization is missing. Starting at -1
    // tells a written 2 from an output left alone.
    int32_t trays = -1;
    EXPECT_EQ(Attribute_GetNumTrays(&handle, &trays), QUERY_RESULT_OK);
    EXPECT_EQ(trays, 2);

    // Drops the calls of the open and of the tray query, so that the list below holds those of the
    // close alone.
    sim.ClearCalls();
    EXPECT_EQ(Attribute_CloseSession(&handle), QUERY_RESULT_OK);
    const auto calls = sim.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("ATTR_closeSession(", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Codes, NoLocalizationTest, ::testing::Values(-100, -37));

// Unlike -100 and -37, the code -32 makes the whole open fail. The attribute session is already
// open by then, so the open has to close it itself before it returns the mapped error.
TEST_F(AttributeSessionTest, RefusedLocalizationClosesTheAttributeSessionAgain) {
    platform.profile["ErrorEnabled"] = "on";
    sim.ScriptResult("LOCL_openSession", -32);
    // 0x90000019 does not fit into int32_t, so the literal is unsigned; the cast gives the
    // negative number with the same bits that the export returns.
    EXPECT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), static_cast<int32_t>(0x90000019));
    // The flag reads 1 here although localization was refused, so its value alone does not prove
    // that a localization session exists.
    EXPECT_EQ(context().localizationOpen, 1);

    const auto calls = sim.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rfind("ATTR_openSession(", 0), 0u);
    EXPECT_EQ(calls[1].rfind("LOCL_openSession(", 0), 0u);
    EXPECT_EQ(calls[2].rfind("ATTR_closeSession(", 0), 0u);
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    // The first string is the name of the result, the second the caption, here the library
    // function that failed.
    EXPECT_EQ(platform.errorBoxes[0],
              std::make_pair(std::string("CORVANE_RESULT_LOCL_INVALID_HANDLE"),
                             std::string("fnLOCL_openSession")));

    // The closing records also carry the name Attribute_OpenSession, as the cleanup runs inside
    // the open.
    EXPECT_EQ(TraceHeadings(),
              (std::vector<std::string>{
                  "Attribute_OpenSession|About to call fnATTR_OpenSession .",
                  "Attribute_OpenSession|After calling fnATTR_OpenSession , return value is 0",
                  "Attribute_OpenSession|About to call fnLOCL_openSession .",
                  "Attribute_OpenSession|After calling fnLOCL_openSession , return value is -32",
                  "Attribute_OpenSession|About to call fnATTR_CloseSession .",
                  "Attribute_OpenSession|After calling fnATTR_CloseSession , return value is 0",
              }));
    // Index 4 is the before record of the cleanup call, after two records for each of the two
    // opens.
    const auto records = TraceRecords();
    EXPECT_EQ(Field(records[4], "PPD Name"), "SAMPLE");
    EXPECT_EQ(Field(records[4], "Attribute Handle, SecureHandle"),
              std::to_string(context().attribute.SecureHandle) + " ");
    EXPECT_EQ(Field(records[4], "HostName"), "localhost") << "attribute block, not a server block";
    // A server block starts with exactly this line. The server data nested in an attribute block
    // starts with "Color -> CorvaneServerHandle" and is therefore not counted.
    EXPECT_EQ(std::count(records[4].begin(), records[4].end(), "    CorvaneServerHandle"), 0);
}

TEST_F(AttributeSessionTest, FailedAttributeOpenTriesNoLocalizationAndKeepsTheFlag) {
    platform.profile["ErrorEnabled"] = "on";
    // A value that is neither 0 nor 1, so that a store of either one by the failing open would
    // show.
    context().localizationOpen = 7;
    sim.ScriptResult("ATTR_openSession", -12);
    EXPECT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), static_cast<int32_t>(0x9000000C));
    EXPECT_EQ(context().localizationOpen, 7);
    // One call means that there was neither a localization open nor a close of the session that
    // failed to open.
    EXPECT_EQ(sim.Calls().size(), 1u);
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0].second, "fnATTR_OpenSession");
    EXPECT_EQ(TraceRecords().size(), 2u);

    // While -12 came back as 0x9000000C, -77 has no mapped result and reaches the caller
    // unchanged.
    sim.ScriptResult("ATTR_openSession", -77);
    EXPECT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), -77) << "unmapped codes pass through";
}

TEST_F(AttributeSessionTest, CloseClosesLocalizationThenAttributeAndIgnoresFailures) {
    // The helper leaves no calls or log lines behind; the exact counts and headings below depend
    // on that.
    OpenSession();
    platform.profile["ErrorEnabled"] = "on";
    // Both closes are scripted to fail. The second must still be made and the result must still be
    // OK.
    sim.ScriptResult("LOCL_closeSession", -12);
    sim.ScriptResult("ATTR_closeSession", -12);
    EXPECT_EQ(Attribute_CloseSession(&handle), QUERY_RESULT_OK);
    const auto calls = sim.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("LOCL_closeSession(@", 0), 0u);
    EXPECT_EQ(calls[1].rfind("ATTR_closeSession(@", 0), 0u);
    EXPECT_TRUE(platform.errorBoxes.empty());
    EXPECT_EQ(context().localizationOpen, 1) << "the flag keeps its value";

    // The after records say 0 although the library was scripted to return -12: a close does not
    // carry the library's results into its trace.
    EXPECT_EQ(TraceHeadings(),
              (std::vector<std::string>{
                  "Attribute_CloseSession|About to call fnLOCL_closeSession .",
                  "Attribute_CloseSession|After calling fnLOCL_closeSession , return value is 0",
                  "Attribute_CloseSession|About to call fnATTR_CloseSession .",
                  "Attribute_CloseSession|After calling fnATTR_CloseSession , return value is 0",
              }));
    const auto records = TraceRecords();
    EXPECT_EQ(Field(records[0], "Local Handle, SecureHandle"), std::to_string(context().local.SecureHandle));
    EXPECT_EQ(Field(records[0], "Device Name"), "ProductionColor 9000, Device Index = 0");
    EXPECT_EQ(Field(records[2], "Attribute Handle, SecureHandle"),
              std::to_string(context().attribute.SecureHandle) + " ");
}

// Covers two kinds of null, no pointer to a handle and a pointer to a null handle. Both are turned
// down before a library call or a log line is made.
TEST_F(AttributeSessionTest, NullHandleIsRefusedByBoth) {
    VEZAVODI_HANDLE none = nullptr;
    EXPECT_EQ(Attribute_OpenSession(nullptr, nullptr, nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Attribute_OpenSession(&none, nullptr, nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Attribute_CloseSession(nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Attribute_CloseSession(&none), QUERY_RESULT_BAD_PARAM);
    EXPECT_TRUE(sim.Calls().empty());
    EXPECT_TRUE(platform.logLines.empty());
}

}  // namespace
}  // namespace vezavodi
