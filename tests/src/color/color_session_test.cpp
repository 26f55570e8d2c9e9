/*
 * Drives Color_OpenSession and Color_CloseSession against a simulated library and compares what
 * they leave behind: recorded library calls, trace records, debug lines, error boxes and the
 * fields of the shared context. An open runs the CLDF open first and the LOCL open second, so a
 * failed first call ends the export, while a failed second one has to undo the first. A close goes
 * the other way round, LOCL before CLDF. Results are scripted on the simulator before the export
 * runs.
 */
#include <gtest/gtest.h>

#include "color_fixture.h"

namespace vezavodi {
namespace {

using test::ColorTest;
using ColorSessionTest = ColorTest;

// Mapped results have the top bit set and exceed INT32_MAX, so using them unconverted in the
// braces of ColorOpenFailure would be a narrowing error. The cast keeps the bits: 0xA0000007
// becomes -1610612729.
constexpr int32_t Code(uint32_t value) {
    return static_cast<int32_t>(value);
}

TEST_F(ColorSessionTest, OpensBothSessionsPassingTheArgumentsAndTheLocaleDefaults) {
    context().local = LocalHandle{999, nullptr};  // as an attribute session leaves it
    ASSERT_EQ(Color_OpenSession(&handle, "first", nullptr, "third", 77, nullptr, nullptr), QUERY_RESULT_OK);

    const auto calls = sim.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so rfind(prefix, 0) == 0
    // means "begins with".
    EXPECT_EQ(calls[0].rfind("CLDF_openSession(@", 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find(", \"ProductionColor 9000\", \"first\", null, \"third\", 77, 2, @"),
              std::string::npos)
        << calls[0];
    EXPECT_EQ(calls[1].rfind("LOCL_openSession(@", 0), 0u) << calls[1];
    EXPECT_NE(calls[1].find(", 0, \"en\", \"Cp1252\", @"), std::string::npos) << calls[1];

    EXPECT_NE(context().color.SecureHandle, 0);
    EXPECT_NE(context().local.SecureHandle, 999) << "the color session's localization replaces the slot";
    EXPECT_NE(context().local.SecureHandle, 0);
    EXPECT_EQ(context().local.Server, &context().server);
    EXPECT_EQ(platform.debugLines, std::vector<std::string>{"Color_OpenSession\n"});
    EXPECT_TRUE(platform.errorBoxes.empty());
}

// The locale is given and the encoding is left null, so a passed value and a default both show up
// in the trace. Two library calls, with one record before and one after each, make four records.
TEST_F(ColorSessionTest, TracesBothOpenCallsWithArgumentsLocaleAndEncoding) {
    ASSERT_EQ(Color_OpenSession(&handle, nullptr, "second", nullptr, 0, "de", nullptr), QUERY_RESULT_OK);
    const auto records = Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(
        CallLines(),
        (std::vector<std::string>{
            "About to call fnCLDF_openSession .", "After calling fnCLDF_openSession , return value is 0",
            "About to call fnLOCL_openSession .", "After calling fnLOCL_openSession , return value is 0"}));
    for (const auto& record : records) {
        EXPECT_EQ(record[1], "Inside Function Color_OpenSession .");
        EXPECT_TRUE(Has(record, "    Device Name = ProductionColor 9000, Device Index = 0"));
        EXPECT_TRUE(Has(record, "    CorvaneServerHandle")) << "server block";
        EXPECT_TRUE(Has(record, "        szKey = #######")) << "null first argument";
    }
    // Records 0 and 1 belong to the CLDF open, 2 and 3 to the LOCL open. The same TempStr labels
    // carry the caller's strings in the first pair and the locale and encoding in the second.
    for (int i : {0, 1}) {
        EXPECT_TRUE(Has(records[i], "        TempStr 1 = second"));
        for (const auto& line : records[i]) {
            EXPECT_EQ(line.rfind("        TempStr 2", 0), std::string::npos)
                << "a null third argument has no line";
        }
    }
    for (int i : {2, 3}) {
        EXPECT_TRUE(Has(records[i], "        TempStr 1 = de"));
        EXPECT_TRUE(Has(records[i], "        TempStr 2 = Cp1252"));
    }
}

// The slot still shows 4321 in record 2 and the new handle in record 3, so the old value must stay
// in place until the record before the LOCL call is written.
TEST_F(ColorSessionTest, LocalizationAfterRecordShowsTheReceivedHandle) {
    context().localizationOpen = 1;  // the flag an attribute session left
    context().local = LocalHandle{4321, nullptr};
    ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, nullptr), QUERY_RESULT_OK);
    const auto records = Records();
    ASSERT_EQ(records.size(), 4u);
    const std::string before = "    Local Handle, SecureHandle = 4321";
    const std::string after =
        "    Local Handle, SecureHandle = " + std::to_string(context().local.SecureHandle);
    EXPECT_FALSE(Has(records[0], before)) << "the first record shows no local handle";
    EXPECT_TRUE(Has(records[1], before));
    EXPECT_TRUE(Has(records[2], before));
    EXPECT_TRUE(Has(records[3], after));
}

TEST_F(ColorSessionTest, LocaleOrEncodingOverFifteenCharactersIsRefusedBeforeTheLibrary) {
    // Sixteen is refused and fifteen accepted, so the two strings pin down the limit from both
    // sides.
    const std::string sixteen(16, 'x');
    EXPECT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, sixteen.c_str(), nullptr),
              QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, sixteen.c_str()),
              QUERY_RESULT_BAD_PARAM);
    EXPECT_TRUE(sim.Calls().empty());
    // One debug line per refused call shows that the line is written before the arguments are
    // checked.
    EXPECT_EQ(platform.debugLines.size(), 2u);

    const std::string fifteen(15, 'y');
    sim.ScriptResult("LOCL_openSession", 0);  // accepts any locale
    EXPECT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, fifteen.c_str(), fifteen.c_str()),
              QUERY_RESULT_OK);
    const auto opens = sim.CallsOf("LOCL_openSession");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_NE(opens[0].find("\"" + fifteen + "\", \"" + fifteen + "\""), std::string::npos) << opens[0];
}

// One failure case: the code the library gives, the result the export must return for it and the
// first text of the error box. Both suites below share it and differ in which open call is made to
// fail.
struct ColorOpenFailure {
    int32_t code;
    int32_t expected;
    const char* boxText;
};

class ColorOpenFailureTest : public ColorTest, public ::testing::WithParamInterface<ColorOpenFailure> {};

TEST_P(ColorOpenFailureTest, ColorDefaultsRefusalOpensNoLocalization) {
    platform.profile["ErrorEnabled"] = "on";
    sim.ScriptResult("CLDF_openSession", GetParam().code);
    EXPECT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
              GetParam().expected);
    EXPECT_TRUE(sim.CallsOf("LOCL_openSession").empty());
    EXPECT_TRUE(sim.CallsOf("CLDF_closeSession").empty());
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0],
              std::make_pair(std::string(GetParam().boxText), std::string("fnCLDF_openSession")));
    EXPECT_EQ(Records().size(), 2u);
}

// 7 is mapped to 0xA0000007. -12 comes back unchanged here, although a failed disconnect turns the
// same number into 0x9000000C: the call decides which table applies. 10 has no row either.
INSTANTIATE_TEST_SUITE_P(Codes, ColorOpenFailureTest,
                         ::testing::Values(ColorOpenFailure{7, Code(0xA0000007),
                                                            "COLOR_DEFAULT_UNKNOWN_DEVICE"},
                                           ColorOpenFailure{-12, -12, "New Corvane Error Code"},
                                           ColorOpenFailure{10, 10, "New Corvane Error Code"}));

class LocalizationRefusedTest : public ColorTest, public ::testing::WithParamInterface<ColorOpenFailure> {};

TEST_P(LocalizationRefusedTest, ClosesTheColorSessionUntracedAndFails) {
    platform.profile["ErrorEnabled"] = "on";
    // Both fields start out non-zero, so the zero checks at the end prove that the slot was
    // cleared.
    context().local = LocalHandle{999, &context().server};
    sim.ScriptResult("LOCL_openSession", GetParam().code);
    EXPECT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
              GetParam().expected);

    const auto calls = sim.Calls();
    // The calls are the CLDF open, the refused LOCL open and the CLDF close that undoes the first.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].rfind("LOCL_openSession(", 0), 0u);
    EXPECT_EQ(calls[2].rfind("CLDF_closeSession(", 0), 0u) << "the color session is closed again";
    EXPECT_EQ(CallLines().back(),
              "After calling fnLOCL_openSession , return value is " + std::to_string(GetParam().code))
        << "the clean-up close writes no records";
    EXPECT_EQ(Records().size(), 4u);
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0],
              std::make_pair(std::string(GetParam().boxText), std::string("fnLOCL_openSession")));
    // The refused call wrote no handle: the slot holds the zeroed record.
    EXPECT_EQ(context().local.SecureHandle, 0);
    EXPECT_EQ(context().local.Server, nullptr);
}

// -37 and -100 count as failures here, while Attribute_OpenSession accepts both codes from the
// same LOCL call and succeeds. 3 lies in the color-defaults range 1..9 but has no mapping for a
// LOCL call, so it is returned as it is.
INSTANTIATE_TEST_SUITE_P(
    Codes, LocalizationRefusedTest,
    ::testing::Values(ColorOpenFailure{-37, Code(0x9000001E), "CORVANE_RESULT_LOCL_UNSUPPORTED"},
                      ColorOpenFailure{-100, Code(0x90000021), "CORVANE_RESULT_FUNCTION_NOT_AVAILABLE"},
                      ColorOpenFailure{-32, Code(0x90000019), "CORVANE_RESULT_LOCL_INVALID_HANDLE"},
                      ColorOpenFailure{3, 3, "New Corvane Error Code"}));

// Close does not depend on anything having been opened: both library calls go out even with zero
// handles. The pair shares a single before and after record, unlike the opens, which are traced
// one by one.
TEST_F(ColorSessionTest, CloseOnANeverOpenedContextCallsBothClosesWithZeroHandles) {
    platform.profile["ErrorEnabled"] = "on";
    EXPECT_EQ(Color_CloseSession(&handle), QUERY_RESULT_OK);
    const auto calls = sim.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("LOCL_closeSession(", 0), 0u);
    EXPECT_EQ(calls[1].rfind("CLDF_closeSession(", 0), 0u);
    EXPECT_EQ(CallLines(),
              (std::vector<std::string>{
                  "About to call fnLOCL_closeSession & fnCLDF_closeSession .",
                  "After calling fnLOCL_closeSession & fnCLDF_closeSession , return value is 0"}));
    for (const auto& record : Records()) {
        EXPECT_EQ(record[1], "Inside Function Color_CloseSession .");
        EXPECT_TRUE(Has(record, "    ColorHandle, SecureHandle = 0 "));
        EXPECT_FALSE(Has(record, "    CorvaneServerHandle")) << "no server block";
    }
    EXPECT_TRUE(platform.errorBoxes.empty()) << "close failures are not reported";
    EXPECT_EQ(platform.debugLines, std::vector<std::string>{"Color_CloseSession\n"});
}

// The handle values survive the close, so a non-zero SecureHandle does not tell that the session
// is open. A key query with the same handle then gets 0xA0000008.
TEST_F(ColorSessionTest, CloseEndsBothSessionsAndLeavesTheHandles) {
    Open();
    const ColorHandle color = context().color;
    const LocalHandle local = context().local;
    EXPECT_EQ(Color_CloseSession(&handle), QUERY_RESULT_OK);
    EXPECT_EQ(context().color.SecureHandle, color.SecureHandle);
    EXPECT_EQ(context().local.SecureHandle, local.SecureHandle);
    char key[VEZAVODI_TEXT_SIZE];
    char display[VEZAVODI_TEXT_SIZE];
    EXPECT_EQ(Color_GetCurrentKey(&handle, key, display), Code(0xA0000008)) << "the session is gone";
}

TEST_F(ColorSessionTest, NullHandleIsRefusedAfterTheDebugLine) {
    // Two null cases are covered: no pointer to a handle at all, and a valid pointer to a null
    // handle. Both have to be caught before the context is reached.
    VEZAVODI_HANDLE none = nullptr;
    EXPECT_EQ(Color_OpenSession(nullptr, "a", "b", "c", 1, nullptr, nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Color_OpenSession(&none, "a", "b", "c", 1, nullptr, nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Color_CloseSession(nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Color_CloseSession(&none), QUERY_RESULT_BAD_PARAM);
    EXPECT_TRUE(sim.Calls().empty());
    EXPECT_TRUE(platform.logLines.empty());
    EXPECT_EQ(platform.debugLines,
              (std::vector<std::string>{"Color_OpenSession\n", "Color_OpenSession\n", "Color_CloseSession\n",
                                        "Color_CloseSession\n"}));
}

}  // namespace
}  // namespace vezavodi
