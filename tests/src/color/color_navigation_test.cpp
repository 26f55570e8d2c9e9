/*
 * Drives the Color_ exports that move through a color session's keys and options, against a
 * simulated library that can be told to fail or return chosen texts. Each fixture opens a session
 * first, and the position inside it is library state: selecting a key decides which options come
 * next. Reading exports first fetch a name through a CLDF call and then its display text through
 * LOCL_getString, so tests fail either step and check what remains in the buffers. Other tests
 * cover result codes, error boxes, null arguments, text cutting and the exact trace log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

#include "color_fixture.h"

namespace vezavodi {
namespace {

using test::ColorTest;

// The codes have the top bit set, so as int32_t they are negative: 0xA0000002 becomes -1610612734.
// Casting here lets them compare equal to the exports' signed results.
constexpr int32_t Code(uint32_t value) {
    return static_cast<int32_t>(value);
}
// A CLDF result of 2 comes back as this code and a result of 3 as the next one, as the scripted
// failures further down show.
constexpr int32_t kEndOfKeys = Code(0xA0000002);
constexpr int32_t kEndOfOptions = Code(0xA0000003);

class ColorNavigationTest : public ColorTest {
protected:
    void SetUp() override {
        ColorTest::SetUp();
        Open();
    }

    // Checked after successes and failures alike, since texts handed out by the library must be
    // released on each path, and released correctly.
    void ExpectNothingLeaked() {
        EXPECT_EQ(sim.LiveAllocations(), 0);
        EXPECT_EQ(sim.FreeErrors(), 0);
    }

    // The buffers start with recognisable text, so a test can tell a buffer that was emptied from
    // one that was never touched.
    char key[VEZAVODI_TEXT_SIZE] = "stale key";
    char option[VEZAVODI_TEXT_SIZE] = "stale option";
    char display[VEZAVODI_TEXT_SIZE] = "stale display";
};

using Texts = std::vector<std::pair<std::string, std::string>>;

// One locale with the texts expected from it. Each pair holds the name first and the display text
// second, in the order the library yields them.
struct LocaleWalk {
    const char* locale;
    Texts keys;
    Texts colorModeOptions;
};

class ColorWalkTest : public ColorNavigationTest, public ::testing::WithParamInterface<LocaleWalk> {
protected:
    void SetUp() override {
        // Calls the base SetUp directly and not ColorNavigationTest's, which would already open a
        // session without the locale.
        ColorTest::SetUp();
        Open(GetParam().locale);
    }
};

TEST_P(ColorWalkTest, WalksEveryKeyUntilTheLibrarySaysEnd) {
    Texts keys;
    int32_t result = QUERY_RESULT_OK;
    // The limit keeps a library that never reports the end from looping forever. With two keys the
    // body runs twice: the second pass stores Rendering, and the move after it returns the end
    // code.
    for (int guard = 0; guard < 10 && result == QUERY_RESULT_OK; ++guard) {
        ASSERT_EQ(Color_GetCurrentKey(&handle, key, display), QUERY_RESULT_OK);
        keys.emplace_back(key, display);
        result = Color_SetNextKey(&handle);
    }
    EXPECT_EQ(result, kEndOfKeys);
    EXPECT_EQ(keys, GetParam().keys);
    ExpectNothingLeaked();
}

TEST_P(ColorWalkTest, WalksTheOptionsOfAKeyWithTheOptionsDisplayTexts) {
    // This call also makes ColorMode the current key, which the option loop below depends on
    // because Color_GetNextOption takes no key.
    ASSERT_EQ(Color_GetSelectedOption(&handle, "ColorMode", option, display), QUERY_RESULT_OK);
    // front() serves as the expectation because the selected option, Color, is also the first one
    // listed in both locales.
    EXPECT_EQ((std::pair<std::string, std::string>(option, display)), GetParam().colorModeOptions.front())
        << "the selected option with its own display text, not the key's";
    Texts options;
    int32_t result = QUERY_RESULT_OK;
    for (int guard = 0; guard < 10; ++guard) {
        // The result is tested before storing, unlike in the key walk, because here one call both
        // advances and reads; at the end there is no option to keep.
        result = Color_GetNextOption(&handle, option, display);
        if (result != QUERY_RESULT_OK) break;
        options.emplace_back(option, display);
    }
    EXPECT_EQ(result, kEndOfOptions);
    EXPECT_EQ(options, GetParam().colorModeOptions);
    ExpectNothingLeaked();
}

// Names stay the same in both locales and only display texts differ, so a walk that mixed the two
// up would fail for "de". The last argument uses the locale as the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Locales, ColorWalkTest,
    ::testing::Values(LocaleWalk{"en",
                                 {{"ColorMode", "Color mode"}, {"Rendering", "Rendering intent"}},
                                 {{"Color", "Color"}, {"Grayscale", "Grayscale"}}},
                      LocaleWalk{"de",
                                 {{"ColorMode", "Farbmodus"}, {"Rendering", "Wiedergabeabsicht"}},
                                 {{"Color", "Farbe"}, {"Grayscale", "Graustufen"}}}),
    [](const auto& param) { return std::string(param.param.locale); });

TEST_F(ColorNavigationTest, SelectedOptionAsksForTheOptionsDisplayText) {
    ASSERT_EQ(Color_GetSelectedOption(&handle, "Rendering", option, display), QUERY_RESULT_OK);
    // One lookup is expected, and its recorded arguments must name the option and not the key.
    // Checking the text alone would not show which was asked for.
    const auto lookups = sim.CallsOf("LOCL_getString");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_NE(lookups[0].find("\"Perceptual\""), std::string::npos) << lookups[0];
    EXPECT_EQ(lookups[0].find("\"Rendering\""), std::string::npos) << lookups[0];
    EXPECT_STREQ(option, "Perceptual");
    // The key became current: the next options are the key's.
    ASSERT_EQ(Color_GetNextOption(&handle, option, display), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "Perceptual");
}

TEST_F(ColorNavigationTest, SetCurrentKeyMovesTheLibrarysPosition) {
    // The export returns no name, so the move is confirmed by reading the current key back.
    EXPECT_EQ(Color_SetCurrentKey(&handle, "Rendering"), QUERY_RESULT_OK);
    ASSERT_EQ(Color_GetCurrentKey(&handle, key, display), QUERY_RESULT_OK);
    EXPECT_STREQ(key, "Rendering");
    // An unknown key gives the same code as walking past the last key.
    EXPECT_EQ(Color_SetCurrentKey(&handle, "NoSuchKey"), kEndOfKeys);
}

TEST_F(ColorNavigationTest, SetKeyValueSavesOnlyAfterASuccessfulSet) {
    ASSERT_EQ(Color_SetKeyValue(&handle, "ColorMode", "Grayscale"), QUERY_RESULT_OK);
    auto calls = sim.Calls();
    // The exact count matters: one call to set the value, then one to save it, with nothing in
    // between.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find("CLDF_setCurrentKey_setDefaultValue(@"), std::string::npos);
    EXPECT_NE(calls[0].find("\"ColorMode\", \"Grayscale\", null)"), std::string::npos) << calls[0];
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(calls[1].rfind("CLDF_saveSettings(@", 0), 0u);
    ASSERT_EQ(Color_GetSelectedOption(&handle, "ColorMode", option, display), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "Grayscale");

    // Clears the successful save recorded above, which would otherwise make the check for no save
    // fail.
    sim.ClearCalls();
    // Switches error boxes on, so the refusal below can be checked by its text and by the library
    // function it names.
    platform.profile["ErrorEnabled"] = "on";
    EXPECT_EQ(Color_SetKeyValue(&handle, "ColorMode", "Sepia"), kEndOfOptions);
    EXPECT_TRUE(sim.CallsOf("CLDF_saveSettings").empty()) << "a refused change is never saved";
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0], std::make_pair(std::string("COLOR_DEFAULT_INVALID_VALUE"),
                                                     std::string("fnCLDF_setCurrentKey_setDefaultValue")));
}

TEST_F(ColorNavigationTest, FailedSaveIsReportedAndUndoesNothing) {
    platform.profile["ErrorEnabled"] = "on";
    // The set succeeds and only the save fails, with 9 coming back as 0xA0000009. The caller sees
    // an error although the new value is already in the session.
    sim.ScriptResult("CLDF_saveSettings", 9);
    EXPECT_EQ(Color_SetKeyValue(&handle, "ColorMode", "Grayscale"), Code(0xA0000009));
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0].second, "fnCLDF_saveSettings");
    // Reads the option back to show that the earlier set was not rolled back.
    ASSERT_EQ(Color_GetSelectedOption(&handle, "ColorMode", option, display), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "Grayscale");
}

TEST_F(ColorNavigationTest, DisplayTextLookupSucceedingWithoutTextLeavesItEmpty) {
    // The lookup reports success but hands back a null text. The call still succeeds, and the
    // stale display text must be replaced by an empty one.
    sim.ScriptOutput("LOCL_getString", nullptr);
    ASSERT_EQ(Color_GetCurrentKey(&handle, key, display), QUERY_RESULT_OK);
    EXPECT_STREQ(key, "ColorMode");
    EXPECT_STREQ(display, "");
    ExpectNothingLeaked();
}

TEST_F(ColorNavigationTest, NullOptionFromTheLibraryReadsAsEmptyNotAsTheLastOne) {
    // Both library calls succeed with null. The option must become empty before it is used as the
    // lookup key, or the lookup would ask for leftover text.
    sim.ScriptOutput("CLDF_getNextValue", nullptr);
    sim.ScriptOutput("LOCL_getString", nullptr);
    ASSERT_EQ(Color_GetNextOption(&handle, option, display), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "");
    EXPECT_STREQ(display, "");
    const auto lookups = sim.CallsOf("LOCL_getString");
    ASSERT_EQ(lookups.size(), 1u);
    // The recorded arguments show an empty string passed as the key, not null.
    EXPECT_NE(lookups[0].find(", \"\", @"), std::string::npos) << lookups[0];
    ExpectNothingLeaked();
}

TEST_F(ColorNavigationTest, CurrentKeyLookupFailureKeepsTheKeyAndEmptiesTheDisplayText) {
    platform.profile["ErrorEnabled"] = "on";
    // The LOCL functions have their own code mapping: -33 becomes 0x9000001A here, and -36 becomes
    // 0x9000001D in a later test. The key was already fetched, so it stays valid beside the
    // emptied display text.
    sim.ScriptResult("LOCL_getString", -33);
    EXPECT_EQ(Color_GetCurrentKey(&handle, key, display), Code(0x9000001A));
    EXPECT_STREQ(key, "ColorMode");
    EXPECT_STREQ(display, "");
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0].second, "fnLOCL_getString");
    ExpectNothingLeaked();
}

TEST_F(ColorNavigationTest, CurrentKeyFailureEmptiesBothBuffers) {
    // Fails the first of the two steps. With no key to look up, LOCL_getString must not be called,
    // and both stale texts are cleared.
    sim.ScriptResult("CLDF_getCurrentKey", 8);
    EXPECT_EQ(Color_GetCurrentKey(&handle, key, display), Code(0xA0000008));
    EXPECT_STREQ(key, "");
    EXPECT_STREQ(display, "");
    EXPECT_TRUE(sim.CallsOf("LOCL_getString").empty());
}

// Option calls differ from Color_GetCurrentKey here: on failure they do not clear the caller's
// buffers. Callers must go by the result and not by the text.
TEST_F(ColorNavigationTest, OptionFailuresLeaveTheBuffersAsTheyWere) {
    sim.ScriptResult("CLDF_getNextValue", 3);
    EXPECT_EQ(Color_GetNextOption(&handle, option, display), kEndOfOptions);
    sim.ScriptResult("CLDF_setCurrentKey_getDefaultValue", 2);
    EXPECT_EQ(Color_GetSelectedOption(&handle, "ColorMode", option, display), kEndOfKeys);
    EXPECT_STREQ(option, "stale option");
    EXPECT_STREQ(display, "stale display");

    // Now the first step succeeds and the second fails, which leaves a mixed state: a new option
    // beside the old display text. The option is Color, the first one, so the failed call above
    // did not advance the position.
    sim.ScriptResult("LOCL_getString", -36);
    EXPECT_EQ(Color_GetNextOption(&handle, option, display), Code(0x9000001D));
    EXPECT_STREQ(option, "Color") << "the option was copied before the lookup failed";
    EXPECT_STREQ(display, "stale display");
    ExpectNothingLeaked();
}

TEST_F(ColorNavigationTest, ColorDefaultsCodesOutsideTheTableComeBackUnchanged) {
    platform.profile["ErrorEnabled"] = "on";
    // 0x42 has no mapping, so it is returned as it came and the error box uses a general text in
    // place of a specific one.
    sim.ScriptResult("CLDF_setNextKey", 0x42);
    EXPECT_EQ(Color_SetNextKey(&handle), 0x42);
    // A negative code is used because LOCL failures are negative and are translated. The same kind
    // of number from a CLDF call must not go through that translation.
    sim.ScriptResult("CLDF_getCurrentKey", -19);
    EXPECT_EQ(Color_GetCurrentKey(&handle, key, display), -19) << "no library-table mapping for CLDF calls";
    ASSERT_EQ(platform.errorBoxes.size(), 2u);
    EXPECT_EQ(platform.errorBoxes[0],
              std::make_pair(std::string("New Corvane Error Code"), std::string("fnCLDF_setNextKey")));
    EXPECT_EQ(platform.errorBoxes[1].first, "New Corvane Error Code");
}

// Each case calls one export with one null pointer argument.
struct NullArgument {
    // Doubles as the expected debug line, so it must match the export's name exactly.
    const char* name;
    // Receives the handle and two usable buffers; each case passes on what it needs and puts null
    // in the place under test.
    std::function<int32_t(VEZAVODI_HANDLE*, char*, char*)> call;
};

class NullArgumentTest : public ColorNavigationTest, public ::testing::WithParamInterface<NullArgument> {};

// Runs three calls: a good handle with the null argument, a pointer to a null handle, and a null
// pointer. Each must be refused before the library or the log is touched, leaving one debug line
// per call.
TEST_P(NullArgumentTest, IsRefusedWithoutMovingTheLibrarysPosition) {
    char a[VEZAVODI_TEXT_SIZE] = "untouched";
    char b[VEZAVODI_TEXT_SIZE] = "untouched";
    EXPECT_EQ(GetParam().call(&handle, a, b), QUERY_RESULT_BAD_PARAM);
    VEZAVODI_HANDLE none = nullptr;
    EXPECT_EQ(GetParam().call(&none, a, b), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(GetParam().call(nullptr, a, b), QUERY_RESULT_BAD_PARAM);
    EXPECT_TRUE(sim.Calls().empty());
    EXPECT_TRUE(platform.logLines.empty());
    EXPECT_STREQ(a, "untouched");
    EXPECT_STREQ(b, "untouched");
    EXPECT_EQ(platform.debugLines, std::vector<std::string>(3, std::string(GetParam().name) + "\n"));

    // With no library calls made, the position is still at the first key and its first option.
    // Several cases pass "Rendering", so a call that slipped through and selected it would show up
    // here.
    ASSERT_EQ(Color_GetCurrentKey(&handle, key, display), QUERY_RESULT_OK);
    EXPECT_STREQ(key, "ColorMode");
    ASSERT_EQ(Color_GetNextOption(&handle, option, display), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "Color");
}

// Each pointer argument of an export gets its own case, because a check that covers one of them
// says nothing about the others. Cases for the same export share a name, as the debug line does
// not tell which argument was null.
INSTANTIATE_TEST_SUITE_P(
    Exports, NullArgumentTest,
    ::testing::Values(
        NullArgument{"Color_GetCurrentKey",
                     [](auto h, char*, char* b) { return Color_GetCurrentKey(h, nullptr, b); }},
        NullArgument{"Color_GetCurrentKey",
                     [](auto h, char* a, char*) { return Color_GetCurrentKey(h, a, nullptr); }},
        NullArgument{"Color_SetCurrentKey",
                     [](auto h, char*, char*) { return Color_SetCurrentKey(h, nullptr); }},
        NullArgument{"Color_GetSelectedOption",
                     [](auto h, char* a, char* b) { return Color_GetSelectedOption(h, nullptr, a, b); }},
        NullArgument{
            "Color_GetSelectedOption",
            [](auto h, char*, char* b) { return Color_GetSelectedOption(h, "Rendering", nullptr, b); }},
        NullArgument{
            "Color_GetSelectedOption",
            [](auto h, char* a, char*) { return Color_GetSelectedOption(h, "Rendering", a, nullptr); }},
        NullArgument{"Color_SetKeyValue",
                     [](auto h, char*, char*) { return Color_SetKeyValue(h, nullptr, "Color"); }},
        NullArgument{"Color_SetKeyValue",
                     [](auto h, char*, char*) { return Color_SetKeyValue(h, "Rendering", nullptr); }},
        NullArgument{"Color_GetNextOption",
                     [](auto h, char*, char* b) { return Color_GetNextOption(h, nullptr, b); }},
        NullArgument{"Color_GetNextOption",
                     [](auto h, char* a, char*) { return Color_GetNextOption(h, a, nullptr); }}));

// Color_SetNextKey takes nothing but the handle, so it has no place in the table above and its two
// null forms are tested here.
TEST_F(ColorNavigationTest, SetNextKeyWithoutAHandleWritesItsDebugLine) {
    VEZAVODI_HANDLE none = nullptr;
    EXPECT_EQ(Color_SetNextKey(nullptr), QUERY_RESULT_BAD_PARAM);
    EXPECT_EQ(Color_SetNextKey(&none), QUERY_RESULT_BAD_PARAM);
    EXPECT_TRUE(sim.Calls().empty());
    EXPECT_EQ(platform.debugLines, std::vector<std::string>(2, "Color_SetNextKey\n"));
}

TEST_F(ColorNavigationTest, LongTextsAreCutToTheTextSize) {
    const std::string longText(1000, 'k');
    const std::string cut(VEZAVODI_TEXT_SIZE - 1, 'k');
    // The 16 extra bytes hold '#'. If the byte at index VEZAVODI_TEXT_SIZE is still '#', the copy
    // stopped inside the size that callers must provide.
    char guarded[VEZAVODI_TEXT_SIZE + 16];
    std::memset(guarded, '#', sizeof guarded);
    char guardedDisplay[VEZAVODI_TEXT_SIZE + 16];
    std::memset(guardedDisplay, '#', sizeof guardedDisplay);

    // Key and display text are both oversized, since each is copied into a buffer of its own.
    sim.ScriptOutput("CLDF_getCurrentKey", longText.c_str());
    sim.ScriptOutput("LOCL_getString", longText.c_str());
    ASSERT_EQ(Color_GetCurrentKey(&handle, guarded, guardedDisplay), QUERY_RESULT_OK);
    EXPECT_EQ(std::string(guarded), cut);
    EXPECT_EQ(std::string(guardedDisplay), cut);
    EXPECT_EQ(guarded[VEZAVODI_TEXT_SIZE], '#');
    EXPECT_EQ(guardedDisplay[VEZAVODI_TEXT_SIZE], '#');

    // Repeats the check for options, which come from a different library call. The guard bytes are
    // still intact from the previous step, so the same buffers can be used again.
    sim.ScriptOutput("CLDF_getNextValue", longText.c_str());
    ASSERT_EQ(Color_GetNextOption(&handle, guarded, guardedDisplay), QUERY_RESULT_OK);
    EXPECT_EQ(std::string(guarded), cut);
    EXPECT_EQ(guarded[VEZAVODI_TEXT_SIZE], '#');
    ExpectNothingLeaked();
}

// A display text longer than the buffer: cut after 255 bytes, except that in
// a session opened for UTF-8 no character is split (it is left out whole).
TEST_F(ColorNavigationTest, LongUtf8DisplayTextsAreCutBetweenCharacters) {
    // Leaves room for two more bytes before the terminator, so the cases can place a character
    // just inside the limit or across it.
    const std::string k253(VEZAVODI_TEXT_SIZE - 3, 'k');
    struct Case {
        const char* encoding;
        std::string text;
        std::string expected;
    };
    // In the first case k253 and one k make 254 bytes, so a two-byte character would end at 256,
    // one past the limit of 255; it is dropped whole. In the second, 253 + 3 is also 256. In the
    // third, 253 + 2 is exactly 255 and the character stays. The Cp1252 cases cut at 255 bytes and
    // so keep the lone \xC3.
    const Case cases[] = {
        {"UTF-8", k253 + "k\xC3\xA4more", k253 + "k"},        // two-byte character over the end
        {"utf8", k253 + "\xE2\x82\xACmore", k253},            // three-byte character over the end
        {"UTF-8", k253 + "\xC3\xA4", k253 + "\xC3\xA4"},      // fits whole: kept
        {"UTF-8", k253 + "kk\xA4\xA4\xA4\xA4", k253 + "kk"},  // stray continuation bytes: a plain cut
        {"Cp1252", k253 + "k\xC3\xA4more", k253 + "k\xC3"},   // one byte, one character
        {nullptr, k253 + "k\xC3\xA4more", k253 + "k\xC3"},    // Cp1252 by default
    };
    for (const Case& c : cases) {
        // The encoding is given when a session is opened, so each case closes the current session
        // and opens another on the same handle.
        ASSERT_EQ(Color_CloseSession(&handle), QUERY_RESULT_OK);
        ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, c.encoding),
                  QUERY_RESULT_OK);
        sim.ScriptOutput("LOCL_getString", c.text.c_str());
        ASSERT_EQ(Color_GetCurrentKey(&handle, key, display), QUERY_RESULT_OK);
        // Compared as std::string, so the result must match in length as well as in content.
        EXPECT_EQ(std::string(display), c.expected) << (c.encoding ? c.encoding : "default");
    }
    ExpectNothingLeaked();
}

TEST_F(ColorNavigationTest, NavigationRecordsCarryTheSessionHandlesAndNoServer) {
    ASSERT_EQ(Color_GetNextOption(&handle, option, display), QUERY_RESULT_OK);
    const auto records = Records();
    // Two library calls with one record before and one after each make four.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(CallLines(), (std::vector<std::string>{"About to call fnCLDF_getNextValue .",
                                                     "After calling fnCLDF_getNextValue , return value is 0",
                                                     "About to call fnLOCL_getString .",
                                                     "After calling fnLOCL_getString , return value is 0"}));
    EXPECT_TRUE(Has(records[0], "        szValue = #######")) << "no option before the call";
    EXPECT_TRUE(Has(records[1], "        szValue = Color"));
    // The option just fetched is passed on as the lookup's key, so it moves from the szValue line
    // of the previous record to szKey here.
    EXPECT_TRUE(Has(records[2], "        szKey = Color"));
    EXPECT_TRUE(Has(records[2], "        szValue = #######"));
    EXPECT_TRUE(Has(records[3], "        szValue = Color"));
    // These calls work on the open color session, so the records must show its handle but no block
    // for a server handle of their own.
    for (const auto& record : records) {
        EXPECT_FALSE(Has(record, "    CorvaneServerHandle"));
        EXPECT_TRUE(Has(
            record, "    ColorHandle, SecureHandle = " + std::to_string(context().color.SecureHandle) + " "));
    }
}

TEST_F(ColorNavigationTest, SetKeyValueTraceGolden) {
    // Set before the call, because the expected records contain the Local Handle block beside the
    // color one.
    context().localizationOpen = 1;
    ASSERT_EQ(Color_SetKeyValue(&handle, "Rendering", "Saturation"), QUERY_RESULT_OK);
    // Handle numbers and the UID are read from the live context, since they belong to this session
    // and cannot be written into the expected text.
    const std::string color = std::to_string(context().color.SecureHandle);
    const std::string local = std::to_string(context().local.SecureHandle);
    const std::string uid = std::to_string(context().server.UID);
    // Builds one expected record. Only the call line, szKey and the optional TempStr 1 line vary.
    // The spelling is compared exactly, including tHostName and the password masks of seven and
    // eight characters.
    const auto record = [&](const std::string& call, const std::string& szKey, const char* tempStr1) {
        std::vector<std::string> lines = {std::string(63, '.'),
                                          "Inside Function Color_SetKeyValue .",
                                          call,
                                          "Parameters...",
                                          "{",
                                          "    PPD Name = SAMPLE",
                                          "    IP Address = localhost",
                                          "    Device Name = ProductionColor 9000, Device Index = 0",
                                          "    ColorHandle, SecureHandle = " + color + " ",
                                          "    [",
                                          "        Color -> CorvaneServerHandle",
                                          "        (",
                                          "        tHostName = localhost",
                                          "            UserName = guest",
                                          "            Password = #######",
                                          "            UID = " + uid + " : Time Out = 30 : TRPC Version = 2",
                                          "        )",
                                          "    ]",
                                          "    Local Handle, SecureHandle = " + local,
                                          "    [",
                                          "        Color -> CorvaneServerHandle",
                                          "        (",
                                          "            HostName = localhost",
                                          "            UserName = guest",
                                          "            Password = ########",
                                          "            UID = " + uid + " : Time Out = 30 : TRPC Version = 2",
                                          "        )",
                                          "    ]",
                                          "    LPARAM = 0",
                                          "    Parameters",
                                          "    [",
                                          "        szKey = " + szKey,
                                          "        Flags = ######",
                                          "        Count = 0"};
        // A null argument leaves the line out altogether; it does not print an empty value.
        if (tempStr1 != nullptr) lines.push_back(std::string("        TempStr 1 = ") + tempStr1);
        lines.insert(lines.end(), {"    ]", "}"});
        return lines;
    };
    // The order is the order of work: before and after the set, then before and after the save.
    // The save takes no key or value, so its records show the placeholder for szKey and no TempStr
    // 1.
    std::vector<std::string> expected;
    for (const auto& part :
         {record("About to call fnCLDF_setCurrentKey_setDefaultValue .", "Rendering", "Saturation"),
          record("After calling fnCLDF_setCurrentKey_setDefaultValue , return value is 0", "Rendering",
                 "Saturation"),
          record("About to call fnCLDF_saveSettings .", "#######", nullptr),
          record("After calling fnCLDF_saveSettings , return value is 0", "#######", nullptr)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    // Comparing the whole log also catches extra, missing or reordered lines.
    EXPECT_EQ(platform.logLines, expected);
}

}  // namespace
}  // namespace vezavodi
