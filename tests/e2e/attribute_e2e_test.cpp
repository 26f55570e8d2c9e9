// The built VEZAVODI library answering attribute queries from the simulator,
// with a page-size file beside the library itself.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simulator_control.h"
#include "simulator_folder.h"
#include "test_files.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

// A page-size file beside the built VEZAVODI library (the test executable's
// folder), named after a PPD base name of this test alone.
class PageSizeFile {
public:
    // The path is joined from the test executable's folder, so base "ATTR123" gives "ATTR123.pge"
    // there. It is kept in path_ because the destructor must remove the same file again.
    explicit PageSizeFile(const std::string& ppdBase, const std::string& text)
        : path_(ExecutableFolder() + Separator() + ppdBase + ".pge") {
        WriteTextFile(path_, text);
    }
    ~PageSizeFile() { RemoveFile(path_); }
    // A copy would remove the file in its own destructor while the first object still counts on
    // it, so copying is off.
    PageSizeFile(const PageSizeFile&) = delete;
    PageSizeFile& operator=(const PageSizeFile&) = delete;

private:
    std::string path_;
};

// The random number is cut to below 1000000000, which gives "ATTR" and one to nine digits. The
// page-size file goes into a folder shared with other tests, so a fixed name could meet a file
// from another run.
std::string UniquePpdBase() { return "ATTR" + std::to_string(std::random_device()() % 1000000000u); }

// Cuts a recorded call at its first parenthesis, so "ATTR_openSession(..." becomes
// "ATTR_openSession". A text without a parenthesis is kept whole, since substr then takes
// everything up to npos.
std::vector<std::string> EntryPointsCalled(const SimulatorControl& sim) {
    std::vector<std::string> names;
    for (const auto& call : sim.Calls()) names.push_back(call.substr(0, call.find('(')));
    return names;
}

TEST(AttributeEndToEnd, SessionFeatureTrayWithPageSizeAndEmail) {
    const std::string base = UniquePpdBase();
    // The same base goes to the simulator folder and to the page-size file below, so the two names
    // agree.
    SimulatorFolder folder(base);
    SimulatorControl sim(folder.libraryPath());
    // One entry is quoted with blanks around the equals sign, the other is bare. The checks below
    // expect both values without quotes or outer blanks, and keys that contain a blank.
    PageSizeFile pageSizes(base, "[PageSize]\r\nA4 Plain = \"A4 210x297\"\r\nLetter Plain=Letter\r\n");
    VEZAVODI_HANDLE handle = nullptr;
    ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    ASSERT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), QUERY_RESULT_OK);
    // Drops what connecting recorded, so that called[0] further down is the first call made by
    // opening the attribute session.
    sim.ClearCalls();

    ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);

    char duplex[VEZAVODI_FEATURE_SIZE] = {};
    EXPECT_EQ(Attribute_GetDuplex(&handle, duplex, 0), QUERY_RESULT_OK);
    EXPECT_STREQ(duplex, "Yes");
    char option[VEZAVODI_FEATURE_SIZE] = {};
    EXPECT_EQ(Attribute_GetMFPOption(&handle, option, 0), QUERY_RESULT_OK);
    EXPECT_STREQ(option, "Punch");
    int32_t trays = 0;
    EXPECT_EQ(Attribute_GetNumTrays(&handle, &trays), QUERY_RESULT_OK);
    EXPECT_EQ(trays, 2);

    const int32_t index = 2;
    char trayName[VEZAVODI_NAME_SIZE] = {};
    int32_t level = -1;
    int32_t capacity = -1;
    // Starts with a wrong text, so a query that leaves the buffer alone fails the comparison with
    // "Letter".
    char pageSize[VEZAVODI_PAGE_SIZE_SIZE] = "stale";
    char mediaType[VEZAVODI_NAME_SIZE] = {};
    char mediaName[VEZAVODI_NAME_SIZE] = {};
    EXPECT_EQ(Attribute_GetIndexedTrays(&handle, &index, trayName, &level, &capacity, pageSize, mediaType,
                                        mediaName),
              QUERY_RESULT_OK);
    EXPECT_STREQ(trayName, "Tray 2");
    EXPECT_EQ(level, 80);
    EXPECT_EQ(capacity, 1000);
    // The media name links the tray to the page-size file: "Letter Plain" is the key there, and
    // its value "Letter" must arrive as the page size.
    EXPECT_STREQ(mediaName, "Letter Plain");
    EXPECT_STREQ(pageSize, "Letter");
    EXPECT_STREQ(mediaType, "Plain");

    const int32_t first = 1;
    // Null stands for outputs the caller does not want, and the call must still succeed. pageSize
    // holds "Letter" from tray 2, so reading "A4 210x297" shows that it was written again for tray
    // 1.
    EXPECT_EQ(Attribute_GetIndexedTrays(&handle, &first, nullptr, nullptr, nullptr, pageSize, nullptr, mediaName),
              QUERY_RESULT_OK);
    EXPECT_STREQ(pageSize, "A4 210x297");

    char colorant[VEZAVODI_NAME_SIZE] = {};
    // Reuses index 2, now for the second colorant. level still holds the tray's 80, so 55 has to
    // come from this call.
    EXPECT_EQ(Attribute_GetIndexedColors(&handle, &index, colorant, &level, nullptr), QUERY_RESULT_OK);
    EXPECT_STREQ(colorant, "Magenta");
    EXPECT_EQ(level, 55);

    int32_t email = -1;
    EXPECT_EQ(Misc_GetEMail_Notification(&handle, &email), QUERY_RESULT_OK);
    EXPECT_EQ(email, 1);

    EXPECT_EQ(Attribute_CloseSession(&handle), QUERY_RESULT_OK);
    const auto called = EntryPointsCalled(sim);
    // With fewer than four names the first two and last two positions would overlap or run off the
    // list, so the test stops here instead of indexing.
    ASSERT_GE(called.size(), 4u);
    EXPECT_EQ(called[0], "ATTR_openSession");
    EXPECT_EQ(called[1], "LOCL_openSession");
    // Closing mirrors opening: the localization session was opened last and must be closed first,
    // with the attribute session ending the list.
    EXPECT_EQ(called[called.size() - 2], "LOCL_closeSession");
    EXPECT_EQ(called.back(), "ATTR_closeSession");

    EXPECT_EQ(VezAvodi_Disconnect(&handle), QUERY_RESULT_OK);
    EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);
    // Read after terminating, because by then everything the library took from the simulator must
    // have been given back.
    EXPECT_EQ(sim.LiveAllocations(), 0);
}

TEST(AttributeEndToEnd, ServerWithoutLocalizationAndMissingMediaNameKey) {
    const std::string base = UniquePpdBase();
    SimulatorFolder folder(base);
    SimulatorControl sim(folder.libraryPath());
    PageSizeFile pageSizes(base, "[PageSize]\nFrom Input=Legal\n");
    VEZAVODI_HANDLE handle = nullptr;
    ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
    ASSERT_EQ(VezAvodi_Connect(&handle, "localhost", "Device"), QUERY_RESULT_OK);

    // Makes the localization session fail to open. The attribute session has to open all the same.
    sim.ScriptResult("LOCL_openSession", -100);
    ASSERT_EQ(Attribute_OpenSession(&handle, "de", "Cp1252"), QUERY_RESULT_OK);

    // Without this attribute the media name has to come from the tray's own vidInput1MediaName,
    // set below to "From Input". That name then serves as the page-size key and leads to "Legal".
    sim.RemoveAttribute("vidMedia1Name");
    const std::vector<const char*> values{"From Input"};
    sim.SetAttribute("vidInput1MediaName", 1, &values, nullptr);
    const int32_t index = 1;
    char pageSize[VEZAVODI_PAGE_SIZE_SIZE] = {};
    char mediaName[VEZAVODI_NAME_SIZE] = {};
    EXPECT_EQ(Attribute_GetIndexedTrays(&handle, &index, nullptr, nullptr, nullptr, pageSize, nullptr, mediaName),
              QUERY_RESULT_OK);
    EXPECT_STREQ(mediaName, "From Input");
    EXPECT_STREQ(pageSize, "Legal");

    // Cleared right before closing, so the list compared below holds the calls of the close and
    // nothing earlier.
    sim.ClearCalls();
    EXPECT_EQ(Attribute_CloseSession(&handle), QUERY_RESULT_OK);
    // The localization session never opened, so closing must not try to close it: the list is
    // exactly one name long.
    EXPECT_EQ(EntryPointsCalled(sim), std::vector<std::string>{"ATTR_closeSession"});
    VezAvodi_Terminate(&handle);
}

}  // namespace
}  // namespace vezavodi::test
