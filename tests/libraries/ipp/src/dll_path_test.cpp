// VEZAVODI through its real loading path with the bridge as the PPD's
// communication library: the scripted build (scripted_library.cpp), whose
// fake transport serves the canned printer. The DLL binds all 37 entry
// points or fails; then a full status report, color defaults and templates.
#include <gtest/gtest.h>

#include <string>

#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

class BridgeThroughVezavodi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
        ASSERT_EQ(VezAvodi_Connect(&handle, "printer.test", nullptr), QUERY_RESULT_OK);
    }
    void TearDown() override {
        EXPECT_EQ(VezAvodi_Disconnect(&handle), QUERY_RESULT_OK);
        EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);
    }
    SimulatorFolder folder{"BRIDGE", IPPBRIDGE_SCRIPTED_LIBRARY_NAME};
    VEZAVODI_HANDLE handle = nullptr;
};

// The exports' own calling convention: __stdcall differs from the default on i686.
using FeatureQuery = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, char*, int32_t);

std::string Feature(FeatureQuery query, VEZAVODI_HANDLE* handle) {
    char value[VEZAVODI_FEATURE_SIZE] = "unchanged";
    const int32_t result = query(handle, value, 0);
    return result == QUERY_RESULT_OK ? value : "error " + std::to_string(result);
}

TEST_F(BridgeThroughVezavodi, StatusReport) {
    ASSERT_EQ(Attribute_OpenSession(&handle, "en", "Cp1252"), QUERY_RESULT_OK);
    int32_t count = 0;
    ASSERT_EQ(Attribute_GetNumTrays(&handle, &count), QUERY_RESULT_OK);
    EXPECT_EQ(count, 3);
    char name[VEZAVODI_NAME_SIZE], type[VEZAVODI_NAME_SIZE], media[VEZAVODI_NAME_SIZE];
    char pageSize[VEZAVODI_PAGE_SIZE_SIZE];
    int32_t level = -1, capacity = -1;
    int32_t index = 1;
    ASSERT_EQ(Attribute_GetIndexedTrays(&handle, &index, name, &level, &capacity, pageSize, type, media),
              QUERY_RESULT_OK);
    EXPECT_STREQ(name, "main");
    EXPECT_EQ(level, 125);
    EXPECT_EQ(capacity, 250);
    EXPECT_STREQ(media, "iso_a4_210x297mm");
    EXPECT_STREQ(type, "Plain");
    index = 3;  // the by-pass tray holds no ready media
    ASSERT_EQ(Attribute_GetIndexedTrays(&handle, &index, name, &level, &capacity, pageSize, type, media),
              QUERY_RESULT_OK);
    EXPECT_STREQ(name, "by-pass-tray");
    EXPECT_STREQ(media, "");
    ASSERT_EQ(Attribute_GetNumColors(&handle, &count), QUERY_RESULT_OK);
    EXPECT_EQ(count, 4);
    index = 2;
    ASSERT_EQ(Attribute_GetIndexedColors(&handle, &index, name, &level, &capacity), QUERY_RESULT_OK);
    EXPECT_STREQ(name, "Magenta");
    EXPECT_EQ(level, 55);
    EXPECT_EQ(capacity, 100);
    EXPECT_EQ(Feature(Attribute_GetSorter, &handle), "Yes");
    EXPECT_EQ(Feature(Attribute_GetDuplex, &handle), "Yes");
    EXPECT_EQ(Feature(Attribute_GetLowerTray, &handle), "Yes");
    EXPECT_EQ(Feature(Attribute_GetFax, &handle), "No");
    EXPECT_EQ(Feature(Attribute_GetFinisher, &handle), "Yes");
    EXPECT_EQ(Feature(Attribute_GetFaceDownUnit, &handle), "Yes");
    EXPECT_EQ(Feature(Attribute_GetFinisherType, &handle), "Booklet");
    EXPECT_EQ(Feature(Attribute_GetFinisherOption, &handle), "Staple");
    EXPECT_EQ(Feature(Attribute_GetMFPOption, &handle), "Punch");
    index = 9;
    EXPECT_EQ(Attribute_GetIndexedTrays(&handle, &index, name, nullptr, nullptr, nullptr, nullptr, nullptr),
              static_cast<int32_t>(0x90000012));  // CORVANE_RESULT_KEY_NOT_FOUND
    int32_t enabled = 0;
    ASSERT_EQ(Misc_GetEMail_Notification(&handle, &enabled), QUERY_RESULT_OK);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(Attribute_CloseSession(&handle), QUERY_RESULT_OK);
}

TEST_F(BridgeThroughVezavodi, ColorDefaults) {
    ASSERT_EQ(Color_OpenSession(&handle, "a", "b", "c", 0, "en", "Cp1252"), QUERY_RESULT_OK);
    char key[VEZAVODI_TEXT_SIZE], option[VEZAVODI_TEXT_SIZE], display[VEZAVODI_TEXT_SIZE];
    ASSERT_EQ(Color_GetCurrentKey(&handle, key, display), QUERY_RESULT_OK);
    EXPECT_STREQ(key, "print-color-mode");
    EXPECT_STREQ(display, "Color mode (printer)");  // the printer's en.strings
    ASSERT_EQ(Color_GetNextOption(&handle, option, display), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "auto");
    EXPECT_STREQ(display, "Automatic");  // built-in English
    ASSERT_EQ(Color_SetKeyValue(&handle, "print-color-mode", "monochrome"), QUERY_RESULT_OK);
    ASSERT_EQ(Color_GetSelectedOption(&handle, "print-color-mode", option, display), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "monochrome");
    EXPECT_STREQ(display, "Black and white");
    ASSERT_EQ(Color_SetNextKey(&handle), QUERY_RESULT_OK);
    ASSERT_EQ(Color_GetCurrentKey(&handle, key, display), QUERY_RESULT_OK);
    EXPECT_STREQ(key, "print-quality");
    EXPECT_EQ(Color_SetNextKey(&handle), static_cast<int32_t>(0xA0000002));  // after the last key
    EXPECT_EQ(Color_SetKeyValue(&handle, "print-quality", "best"), static_cast<int32_t>(0xA0000003));
    EXPECT_EQ(Color_CloseSession(&handle), QUERY_RESULT_OK);

    // The saved default is the printer's: a new session reads it from there.
    ASSERT_EQ(Color_OpenSession(&handle, "a", "b", "c", 0, "en", "Cp1252"), QUERY_RESULT_OK);
    ASSERT_EQ(Color_GetSelectedOption(&handle, "print-color-mode", option, display), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "monochrome");
    EXPECT_EQ(Color_CloseSession(&handle), QUERY_RESULT_OK);
}

TEST_F(BridgeThroughVezavodi, JobTemplates) {
    int32_t count = 0;
    ASSERT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), QUERY_RESULT_OK);
    ASSERT_EQ(count, 2);
    char name[VEZAVODI_TEMPLATE_NAME_SIZE];
    int32_t modified = 0;
    const int32_t second = 1;
    ASSERT_EQ(JobTPlate_GetTemplateNames(&handle, &second, name, &modified), QUERY_RESULT_OK);
    EXPECT_STREQ(name, "Booklet");
    EXPECT_EQ(modified, 1700000000);
    char item[1024];
    int32_t length = 0;
    ASSERT_EQ(JobTPlate_GetTemplateItems(&handle, 0, item, &length), QUERY_RESULT_OK);
    EXPECT_STREQ(item, "print-color-mode=monochrome\nprint-quality=3");
    EXPECT_EQ(length, static_cast<int32_t>(sizeof "print-color-mode=monochrome\nprint-quality=3"));
}

}  // namespace
}  // namespace vezavodi::test
