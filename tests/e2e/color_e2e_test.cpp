// Color defaults and job templates through the built VEZAVODI library and the
// simulated controller.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "connected_library_fixture.h"
#include "debug_output_capture.h"
#include "simulator_control.h"
#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

// Both suites below are aliases of this class: GoogleTest reports them under separate names, while
// they share the fixture and its check for wrong frees.
class ConnectedLibrary : public ConnectedLibraryTest {
protected:
    void CheckAfterTerminate() override { EXPECT_EQ(sim.FreeErrors(), 0); }
};

using ColorEndToEnd = ConnectedLibrary;
using JobTemplateEndToEnd = ConnectedLibrary;
using Texts = std::vector<std::pair<std::string, std::string>>;

// Walks the keys, changes one by name, then walks that key's options. The session is opened with
// "de", so the display texts are expected in German while keys and options keep their untranslated
// names.
TEST_F(ColorEndToEnd, WalksKeysAndOptionsAndChangesASelection) {
    DebugOutputCapture debug;
    ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, "de", nullptr), QUERY_RESULT_OK);
    char key[VEZAVODI_TEXT_SIZE];
    char option[VEZAVODI_TEXT_SIZE];
    char display[VEZAVODI_TEXT_SIZE];

    Texts keys;
    int32_t result = QUERY_RESULT_OK;
    // Each pass reads the current key before moving on, so the last key is recorded before the
    // move past it fails and ends the loop. The guard keeps a walk that never ends from hanging
    // the test.
    for (int guard = 0; guard < 10 && result == QUERY_RESULT_OK; ++guard) {
        ASSERT_EQ(Color_GetCurrentKey(&handle, key, display), QUERY_RESULT_OK);
        keys.emplace_back(key, display);
        result = Color_SetNextKey(&handle);
    }
    // The literal does not fit a signed 32-bit integer, so it is cast to the negative value that
    // the call returns.
    EXPECT_EQ(result, static_cast<int32_t>(0xA0000002));
    EXPECT_EQ(keys, (Texts{{"ColorMode", "Farbmodus"}, {"Rendering", "Wiedergabeabsicht"}}));

    ASSERT_EQ(Color_SetKeyValue(&handle, "ColorMode", "Grayscale"), QUERY_RESULT_OK);
    ASSERT_EQ(Color_GetSelectedOption(&handle, "ColorMode", option, display), QUERY_RESULT_OK);
    EXPECT_EQ(Texts({{option, display}}), (Texts{{"Grayscale", "Graustufen"}}));
    Texts options;
    // Color_GetNextOption takes no key: it walks the options of the key named just before, here
    // ColorMode. The list expected below begins with Color although Grayscale is selected, so the
    // walk starts at the first option, not after the selected one.
    while (Color_GetNextOption(&handle, option, display) == QUERY_RESULT_OK && options.size() < 10) {
        options.emplace_back(option, display);
    }
    EXPECT_EQ(options, (Texts{{"Color", "Farbe"}, {"Grayscale", "Graustufen"}}));

    EXPECT_EQ(Color_SetCurrentKey(&handle, "Rendering"), QUERY_RESULT_OK);
    EXPECT_EQ(Color_CloseSession(&handle), QUERY_RESULT_OK);
    const auto lines = debug.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Color_OpenSession\n");
    EXPECT_EQ(lines.back(), "Color_CloseSession\n");
}

// Display texts come in the encoding the session was opened with (the
// library's default is Cp1252), whatever the model file holds (UTF-8).
TEST_F(ColorEndToEnd, DisplayTextsComeInTheSessionsEncoding) {
    struct Case {
        const char* encoding;
        std::string saturation;
    };
    // The same letter is the single byte E4 in Cp1252 and the two bytes C3 A4 in UTF-8. The null
    // encoding must give the same bytes as Cp1252.
    const Case cases[] = {
        {"Cp1252", "S\xE4ttigung"}, {nullptr, "S\xE4ttigung"}, {"UTF-8", "S\xC3\xA4ttigung"}};
    for (const Case& c : cases) {
        const std::string name = c.encoding ? c.encoding : "(default)";
        ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, "de", c.encoding), QUERY_RESULT_OK)
            << name;
        char option[VEZAVODI_TEXT_SIZE];
        char display[VEZAVODI_TEXT_SIZE];
        // Needed for more than its result: it makes Rendering the key whose options the loop below
        // walks.
        ASSERT_EQ(Color_GetSelectedOption(&handle, "Rendering", option, display), QUERY_RESULT_OK) << name;
        Texts options;
        while (Color_GetNextOption(&handle, option, display) == QUERY_RESULT_OK && options.size() < 10) {
            options.emplace_back(option, display);
        }
        // "Wahrnehmung" is plain ASCII and reads the same in each encoding, so only the Saturation
        // text tells the cases apart.
        EXPECT_EQ(options, (Texts{{"Perceptual", "Wahrnehmung"}, {"Saturation", c.saturation}})) << name;
        EXPECT_EQ(Color_CloseSession(&handle), QUERY_RESULT_OK) << name;
    }
}

TEST_F(JobTemplateEndToEnd, ListsTemplatesAndReadsAnItem) {
    // The first time is wider than 32 bits. The caller gets an int32_t holding the low half, so
    // 0x700000010 is expected back as 0x10.
    sim.SetJobTemplates({{"Proof", 0x7'0000'0010ULL}, {"Final", 2}});
    int32_t count = 0;
    ASSERT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), QUERY_RESULT_OK);
    ASSERT_EQ(count, 2);
    std::vector<std::pair<std::string, int32_t>> entries;
    // Runs one index past the end on purpose. With two templates, index 2 must still return OK,
    // with an empty name and time 0; starting time at -1 shows that the call wrote the zero.
    for (int32_t index = 0; index <= count; ++index) {
        char name[VEZAVODI_TEMPLATE_NAME_SIZE];
        int32_t time = -1;
        ASSERT_EQ(JobTPlate_GetTemplateNames(&handle, &index, name, &time), QUERY_RESULT_OK);
        entries.emplace_back(name, time);
    }
    EXPECT_EQ(entries,
              (std::vector<std::pair<std::string, int32_t>>{{"Proof", 0x10}, {"Final", 2}, {"", 0}}));

    char text[VEZAVODI_TEXT_SIZE];
    int32_t length = 0;
    ASSERT_EQ(JobTPlate_GetTemplateItems(&handle, 0, text, &length), QUERY_RESULT_OK);
    EXPECT_STREQ(text, "Copies=1");
    // "Copies=1" has 8 characters; the length also counts the terminating null.
    EXPECT_EQ(length, 9);
    // A failure code from the simulated library is expected to reach the caller unchanged.
    sim.ScriptResult("RQMM_getJobTemplates", -12);
    EXPECT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), -12);
}

// A listing stays with its caller until the caller lists again: the library's
// templates taking another shape in between leave what was listed readable.
TEST_F(JobTemplateEndToEnd, ListingStaysReadableWhenTheLibrarysTemplatesChange) {
    const std::vector<const char*> first = {"Proof", "Final"};
    sim.ShapeJobTemplates(2, &first);
    int32_t count = 0;
    ASSERT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), QUERY_RESULT_OK);
    ASSERT_EQ(count, 2);

    const std::vector<const char*> second = {"Other"};
    // Two changes follow the listing, the second leaving no templates at all. The loop below still
    // reads both names of the first shape, because nothing has listed again since.
    sim.ShapeJobTemplates(1, &second);
    sim.ShapeJobTemplates(0, nullptr);
    std::vector<std::string> names;
    for (int32_t index = 0; index < 2; ++index) {
        char name[VEZAVODI_TEMPLATE_NAME_SIZE];
        int32_t time = -1;
        ASSERT_EQ(JobTPlate_GetTemplateNames(&handle, &index, name, &time), QUERY_RESULT_OK);
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Proof", "Final"}));

    // Only this new query replaces the caller's listing, so the count drops from 2 to 0 here.
    ASSERT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), QUERY_RESULT_OK);
    EXPECT_EQ(count, 0) << "the next listing serves the new shape";
}

}  // namespace
}  // namespace vezavodi::test
