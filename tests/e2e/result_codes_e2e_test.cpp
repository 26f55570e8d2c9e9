// What the built VEZAVODI library returns for every code the simulator is made
// to fail with: each row of the two result tables mapped onto its own value,
// every other code (the codes our libraries add too) handed back unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "connected_library_fixture.h"
#include "documented_paths.h"
#include "error_box_watcher.h"
#include "simulator_control.h"
#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

constexpr const char* kUnknownCodeText = "New Corvane Error Code";

struct MappedRow {
    int32_t code;
    uint32_t returned;
    const char* name;
};

// The library table, row by row (0 is success and never reaches the mapping).
const std::vector<MappedRow> kLibraryRows = {
    {-1, 0x90000002, "CORVANE_RESULT_BAD_PARAM"},
    {-2, 0x90000003, "CORVANE_RESULT_ACCESS_DENIED"},
    {-3, 0x90000004, "CORVANE_RESULT_SYSTEM_ERROR"},
    {-5, 0x90000005, "CORVANE_RESULT_FILE_NOT_FOUND"},
    {-6, 0x90000006, "CORVANE_RESULT_BUSY"},
    {-7, 0x90000007, "CORVANE_RESULT_HOST_NOT_FOUND"},
    {-8, 0x90000008, "CORVANE_RESULT_HOST_UNREACHABL"},
    {-9, 0x90000009, "CORVANE_RESULT_CONNECTION_FAIL"},
    {-10, 0x9000000A, "CORVANE_RESULT_PROTOCOL_ERROR"},
    {-11, 0x9000000B, "CORVANE_RESULT_GENERAL_FAILURE"},
    {-12, 0x9000000C, "CORVANE_RESULT_INVALID_HANDLE"},
    {-13, 0x9000000D, "CORVANE_RESULT_LP_NOT_FOUND"},
    {-14, 0x9000000E, "CORVANE_RESULT_LP_EXISTS"},
    {-15, 0x9000000F, "CORVANE_RESULT_ITEM_NOT_FOUND"},
    {-16, 0x90000010, "CORVANE_RESULT_BAD_DEVICE_INDEX"},
    {-17, 0x90000011, "CORVANE_RESULT_NO_SUCH_SCOPE"},
    {-18, 0x90000012, "CORVANE_RESULT_KEY_NOT_FOUND"},
    {-19, 0x90000013, "CORVANE_RESULT_VALUE_NOT_FOUND"},
    {-20, 0x90000014, "CORVANE_RESULT_MALFORMED_ATTRIBUTES"},
    {-21, 0x90000015, "CORVANE_RESULT_INVALID_SCOPE"},
    {-22, 0x90000016, "CORVANE_RESULT_CONSTRAINTS_VIOLATED"},
    {-30, 0x90000017, "CORVANE_RESULT_LOCL_PARMERR"},
    {-31, 0x90000018, "CORVANE_RESULT_LOCL_NOMEMERR"},
    {-32, 0x90000019, "CORVANE_RESULT_LOCL_INVALID_HANDLE"},
    {-33, 0x9000001A, "CORVANE_RESULT_LOCL_UNKNOWN_KEY"},
    {-34, 0x9000001B, "CORVANE_RESULT_LOCL_INVALID_LOCALE"},
    {-35, 0x9000001C, "CORVANE_RESULT_LOCL_INVALID_ENCODING"},
    {-36, 0x9000001D, "CORVANE_RESULT_LOCL_INTERNAL_ERROR"},
    {-37, 0x9000001E, "CORVANE_RESULT_LOCL_UNSUPPORTED"},
    {-40, 0x9000001F, "CORVANE_RESULT_ACTION_UNNECESSARY"},
    {-99, 0x90000020, "CORVANE_RESULT_FUNCTION_NOT_COMPATIBLE"},
    {-100, 0x90000021, "CORVANE_RESULT_FUNCTION_NOT_AVAILABLE"},
    {-101, 0x90000022, "CORVANE_RESULT_PENDING"},
    {-102, 0x90000023, "CORVANE_RESULT_TIMEOUT"},
    {-103, 0x90000024, "CORVANE_RESULT_CANCELED"},
};

const std::vector<MappedRow> kColorDefaultRows = {
    {1, 0xA0000001, "COLOR_DEFAULT_INVALID_ACCESS"}, {2, 0xA0000002, "COLOR_DEFAULT_INVALID_KEY"},
    {3, 0xA0000003, "COLOR_DEFAULT_INVALID_VALUE"},  {4, 0xA0000004, "COLOR_DEFAULT_NULL_KEY"},
    {5, 0xA0000005, "COLOR_DEFAULT_NULL_VALUE"},     {6, 0xA0000006, "COLOR_DEFAULT_OUT_OF_MEMORY"},
    {7, 0xA0000007, "COLOR_DEFAULT_UNKNOWN_DEVICE"}, {8, 0xA0000008, "COLOR_DEFAULT_INVALID_HANDLE"},
    {9, 0xA0000009, "COLOR_DEFAULT_INTERNAL_ERROR"},
};

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Codes the library table has no row for: its gaps, the codes our libraries
// add (-104, -105, and -106 for the next one), positive codes and both extremes.
const std::vector<int32_t> kLibraryGaps = {-4,  -23, -24, -25,  -26,  -27,  -28,  -29, -38,
                                           -39, -41, -98, -104, -105, -106, kMin, 1,   kMax};
const std::vector<int32_t> kColorDefaultGaps = {-1, 10, -104, kMin, kMax};

std::string ErrorSwitchProfile(bool on) {
    return std::string("[Corvane]\nErrorEnabled=") + (on ? "on" : "Off") + "\n";
}

struct Outcome {
    int32_t result;
    std::string boxText;  // "": no box
};

class ResultCodesEndToEnd : public ConnectedLibraryTest {
protected:
    ResultCodesEndToEnd() : ConnectedLibraryTest("RESULTS") {}

    // Attribute_GetNumTrays with ATTR_getAttributeValues failing with `code`.
    Outcome NumTraysFailingWith(int32_t code) {
        sim.ScriptResultFor("ATTR_getAttributeValues", "vidInputNumOfTrays", code);
        ErrorBoxWatcher box("vidInputNumOfTrays");
        int32_t trays = -1;
        const int32_t result = Attribute_GetNumTrays(&handle, &trays);
        EXPECT_EQ(trays, 0) << code;
        return {result, box.Finish()};
    }

    // Color_SetNextKey with CLDF_setNextKey failing with `code`.
    Outcome NextKeyFailingWith(int32_t code) {
        sim.ScriptResult("CLDF_setNextKey", code);
        ErrorBoxWatcher box("fnCLDF_setNextKey");
        const int32_t result = Color_SetNextKey(&handle);
        return {result, box.Finish()};
    }

    // The two sessions share the context's localization slot: one at a time.
    void OpenAttributeSession() {
        ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
    }
    void CloseAttributeSession() { EXPECT_EQ(Attribute_CloseSession(&handle), QUERY_RESULT_OK); }
    void OpenColorSession() {
        ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, "de", nullptr), QUERY_RESULT_OK);
    }
    void CloseColorSession() { EXPECT_EQ(Color_CloseSession(&handle), QUERY_RESULT_OK); }
};

TEST_F(ResultCodesEndToEnd, EveryLibraryRowIsMappedAndAnnouncedByName) {
    ProfileFile boxes(ErrorSwitchProfile(true));
    OpenAttributeSession();
    for (const MappedRow& row : kLibraryRows) {
        const Outcome outcome = NumTraysFailingWith(row.code);
        EXPECT_EQ(static_cast<uint32_t>(outcome.result), row.returned) << row.name;
        EXPECT_EQ(outcome.boxText, row.name);
    }
    CloseAttributeSession();
}

TEST_F(ResultCodesEndToEnd, EveryColorDefaultRowIsMappedAndAnnouncedByName) {
    ProfileFile boxes(ErrorSwitchProfile(true));
    OpenColorSession();
    for (const MappedRow& row : kColorDefaultRows) {
        const Outcome outcome = NextKeyFailingWith(row.code);
        EXPECT_EQ(static_cast<uint32_t>(outcome.result), row.returned) << row.name;
        EXPECT_EQ(outcome.boxText, row.name);
    }
    CloseColorSession();
}

// A gap comes back as the library gave it. With the switch off there is no
// box; with it on, the box says the code is unknown and names no row.
TEST_F(ResultCodesEndToEnd, GapsComeBackUnchanged) {
    for (const bool switchedOn : {false, true}) {
        ProfileFile boxes(ErrorSwitchProfile(switchedOn));
        const std::string expectedBox = switchedOn ? kUnknownCodeText : "";
        OpenAttributeSession();
        for (const int32_t code : kLibraryGaps) {
            const Outcome outcome = NumTraysFailingWith(code);
            EXPECT_EQ(outcome.result, code) << "switch " << switchedOn;
            EXPECT_EQ(outcome.boxText, expectedBox) << code;
        }
        CloseAttributeSession();
        OpenColorSession();
        for (const int32_t code : kColorDefaultGaps) {
            const Outcome outcome = NextKeyFailingWith(code);
            EXPECT_EQ(outcome.result, code) << "switch " << switchedOn;
            EXPECT_EQ(outcome.boxText, expectedBox) << code;
        }
        CloseColorSession();
    }
}

// What a caller tests for: the certificate codes of our IPP bridge by their
// public names, 0xFFFFFF98 and 0xFFFFFF97 as the unsigned values a driver may print.
TEST_F(ResultCodesEndToEnd, CertificateCodesReachTheCallerByTheirNames) {
    struct Case {
        int32_t code;
        uint32_t unsignedValue;
        const char* name;
    };
    for (const Case c :
         {Case{CORVANE_RESULT_CERTIFICATE_CHANGED, 0xFFFFFF98u, "CORVANE_RESULT_CERTIFICATE_CHANGED"},
          Case{CORVANE_RESULT_CERTIFICATE_UNTRUSTED, 0xFFFFFF97u, "CORVANE_RESULT_CERTIFICATE_UNTRUSTED"}}) {
        SCOPED_TRACE(c.name);
        OpenAttributeSession();
        const Outcome outcome = NumTraysFailingWith(c.code);
        CloseAttributeSession();
        EXPECT_EQ(static_cast<uint32_t>(outcome.result), c.unsignedValue);
        EXPECT_STREQ(VezAvodi_LibraryCodeName(outcome.result), c.name);
        EXPECT_EQ(VezAvodi_ResultName(outcome.result), nullptr);
        EXPECT_EQ(outcome.boxText, "");
    }
}

}  // namespace
}  // namespace vezavodi::test
