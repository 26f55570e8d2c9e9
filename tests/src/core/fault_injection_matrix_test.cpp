// Every library call of every export, made to fail with a code from each row
// of both result tables, an unmapped code and a code outside 1..9: the result
// is mapped by the call's kind (or passed on unchanged, or ignored, where the
// rules say so), the error box names the call, outputs are written only where
// the rules say, nothing is released twice or kept, and the same export works
// again on the same context afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "caller_storage.h"
#include "context_fixture.h"
#include "core/result_mapping.h"

namespace vezavodi {
namespace {

using test::CallerStorage;
using test::ContextTest;

// How the export reports a failure of this call.
enum class Reporting {
    Kind1,                 // MapResult kind 1
    Kind2,                 // MapResult kind 2
    Unchanged,             // the library's code as it is, no box
    Ignored,               // 0, no box
    LocalizationOptional,  // -100 and -37 give 0 without a box; others MapResult kind 1
};

// What one output holds after the failure; outputs not listed stay untouched.
struct Written {
    // Slot number given to text() or number() in the row's invoke. In the
    // JobTPlate_GetTemplateItems row, slots 1 and 2 serve the third and fourth arguments; in the
    // other rows the slot equals the argument's index, counting the handle as 0.
    int position;
    // Unset means the slot is not compared as this type. An empty string is a value of its own:
    // {1, "", {}} demands an empty text in slot 1, {1, {}, 0} the number 0.
    std::optional<std::string> text;
    std::optional<int32_t> number;
};

using Invoke = int32_t (*)(CallerStorage&);

// One library call to break within one export. The row says how to select the call, how the export
// must report it and what its outputs hold afterwards; an empty `written` demands that no output
// is touched.
struct FaultRow {
    const char* exportName;
    const char* entryPoint;
    const char* match;  // the key or address that selects the call; null: the first call
    Reporting reporting;
    // Second text of the error box, which cannot be derived from entryPoint:
    // DEV_getPrettyDeviceNameList is shown as fnDEV_GetDeviceNames, and attribute queries show
    // their key. Empty where no box is expected.
    const char* caption;
    Invoke invoke;
    std::vector<Written> written;
    const char* retryCaption = nullptr;  // the caption when -18 made the export retry with another key
};

// A feature export: its key is the caption, and its buffer stays untouched.
FaultRow FeatureRow(const char* exportName, const char* key, Invoke invoke) {
    return {exportName, "ATTR_getAttributeValues", nullptr, Reporting::Kind1, key, invoke, {}};
}

// One sub-query of tray 1 made to fail; `written` are the outputs of the
// sub-queries before it. -18 for the media name is retried with the second
// key, which the sample printer lacks: that key is then the caption.
FaultRow TrayRow(const char* key, std::vector<Written> written, const char* retryKey = nullptr) {
    static const Invoke trays = [](CallerStorage& s) {
        static const int32_t tray = 1;
        return Attribute_GetIndexedTrays(s.handle(), &tray, s.text(2), s.number(3), s.number(4), s.text(5),
                                         s.text(6), s.text(7));
    };
    // The key serves twice, to pick the sub-query that fails and as the caption of its error box.
    FaultRow row{"Attribute_GetIndexedTrays", "ATTR_getAttributeValues", key, Reporting::Kind1, key, trays,
                 std::move(written)};
    row.retryCaption = retryKey;
    return row;
}

// The export asks for three values of colorant 1 one after the other, so the failing key also
// fixes which outputs are already filled.
FaultRow ColorantRow(const char* key, std::vector<Written> written) {
    static const Invoke colorants = [](CallerStorage& s) {
        static const int32_t colorant = 1;
        return Attribute_GetIndexedColors(s.handle(), &colorant, s.text(2), s.number(3), s.number(4));
    };
    return {"Attribute_GetIndexedColors",
            "ATTR_getAttributeValues",
            key,
            Reporting::Kind1,
            key,
            colorants,
            std::move(written)};
}

// The table is built at the first call and kept, so it is ready however early the test parameters
// are asked for, and the parameter list and the test loop see the same rows in the same order.
const std::vector<FaultRow>& Rows() {
    // The null device name is needed: with a name given, Connect would not ask for the device list
    // and the fault in the second Connect row could not fire.
    static const Invoke connectFirstDevice = [](CallerStorage& s) {
        return VezAvodi_Connect(s.handle(), "localhost", nullptr);
    };
    static const Invoke colorOpen = [](CallerStorage& s) {
        return Color_OpenSession(s.handle(), "one", "two", "three", 4, nullptr, nullptr);
    };
    // InjectAndCheck runs the invoke twice on one context, so a second close after the first has
    // to return 0 as well.
    static const Invoke colorClose = [](CallerStorage& s) { return Color_CloseSession(s.handle()); };
    // A failed key query leaves both texts empty rather than untouched. If just the localized text
    // fails, slot 1 already holds "ColorMode" and slot 2 is empty.
    static const Invoke currentKey = [](CallerStorage& s) {
        return Color_GetCurrentKey(s.handle(), s.text(1), s.text(2));
    };
    // Unlike Color_GetCurrentKey, this export writes nothing when its first call fails. If
    // LOCL_getString fails, "Color" is already in slot 2 and slot 3 is untouched.
    static const Invoke selectedOption = [](CallerStorage& s) {
        return Color_GetSelectedOption(s.handle(), "ColorMode", s.text(2), s.text(3));
    };
    static const Invoke setKeyValue = [](CallerStorage& s) {
        return Color_SetKeyValue(s.handle(), "ColorMode", "Grayscale");
    };
    static const Invoke nextOption = [](CallerStorage& s) {
        return Color_GetNextOption(s.handle(), s.text(1), s.text(2));
    };
    static const Invoke attributeOpen = [](CallerStorage& s) {
        return Attribute_OpenSession(s.handle(), nullptr, nullptr);
    };
    static const Invoke attributeClose = [](CallerStorage& s) { return Attribute_CloseSession(s.handle()); };
    // Both attribute queries go through the same entry point, so the rows tell them apart by key.
    // A failure of either gives 0 in slot 1 together with a result of 0, so the caller cannot tell
    // it from a plain "no".
    static const Invoke email = [](CallerStorage& s) {
        return Misc_GetEMail_Notification(s.handle(), s.number(1));
    };
    // The listed outputs reflect the order of work within an export. In the tray rows the level
    // 250 is written before the capacity 500, and when vidInput1MediaType fails, slots 5 and 7 are
    // filled but 6 is not, so slot 7 comes before slot 6. The two count exports put 0 in their
    // output on failure, whereas the feature exports leave the buffer alone.
    static const std::vector<FaultRow> rows = {
        {"VezAvodi_Connect",
         "INIT_connectToNonStandardServer",
         nullptr,
         Reporting::Kind1,
         "fnINIT_connectToNonStandardServer",
         connectFirstDevice,
         {}},
        {"VezAvodi_Connect",
         "DEV_getPrettyDeviceNameList",
         nullptr,
         Reporting::Kind1,
         "fnDEV_GetDeviceNames",
         connectFirstDevice,
         {}},
        {"VezAvodi_Disconnect",
         "INIT_disconnectFromServer",
         nullptr,
         Reporting::Kind1,
         "fnINIT_disconnectFromServer",
         [](CallerStorage& s) { return VezAvodi_Disconnect(s.handle()); },
         {}},

        {"Color_OpenSession",
         "CLDF_openSession",
         nullptr,
         Reporting::Kind2,
         "fnCLDF_openSession",
         colorOpen,
         {}},
        {"Color_OpenSession",
         "LOCL_openSession",
         nullptr,
         Reporting::Kind1,
         "fnLOCL_openSession",
         colorOpen,
         {}},
        {"Color_CloseSession", "LOCL_closeSession", nullptr, Reporting::Ignored, "", colorClose, {}},
        {"Color_CloseSession", "CLDF_closeSession", nullptr, Reporting::Ignored, "", colorClose, {}},
        {"Color_GetCurrentKey",
         "CLDF_getCurrentKey",
         nullptr,
         Reporting::Kind2,
         "fnCLDF_getCurrentKey",
         currentKey,
         {{1, "", {}}, {2, "", {}}}},
        {"Color_GetCurrentKey",
         "LOCL_getString",
         nullptr,
         Reporting::Kind1,
         "fnLOCL_getString",
         currentKey,
         {{1, "ColorMode", {}}, {2, "", {}}}},
        {"Color_SetCurrentKey",
         "CLDF_setCurrentKey",
         nullptr,
         Reporting::Kind2,
         "fnCLDF_setCurrentKey",
         [](CallerStorage& s) { return Color_SetCurrentKey(s.handle(), "Rendering"); },
         {}},
        {"Color_GetSelectedOption",
         "CLDF_setCurrentKey_getDefaultValue",
         nullptr,
         Reporting::Kind2,
         "fnCLDF_setCurrentKey_getDefaultValue",
         selectedOption,
         {}},
        {"Color_GetSelectedOption",
         "LOCL_getString",
         nullptr,
         Reporting::Kind1,
         "fnLOCL_getString",
         selectedOption,
         {{2, "Color", {}}}},
        {"Color_SetKeyValue",
         "CLDF_setCurrentKey_setDefaultValue",
         nullptr,
         Reporting::Kind2,
         "fnCLDF_setCurrentKey_setDefaultValue",
         setKeyValue,
         {}},
        {"Color_SetKeyValue",
         "CLDF_saveSettings",
         nullptr,
         Reporting::Kind2,
         "fnCLDF_saveSettings",
         setKeyValue,
         {}},
        {"Color_SetNextKey",
         "CLDF_setNextKey",
         nullptr,
         Reporting::Kind2,
         "fnCLDF_setNextKey",
         [](CallerStorage& s) { return Color_SetNextKey(s.handle()); },
         {}},
        {"Color_GetNextOption",
         "CLDF_getNextValue",
         nullptr,
         Reporting::Kind2,
         "fnCLDF_getNextValue",
         nextOption,
         {}},
        {"Color_GetNextOption",
         "LOCL_getString",
         nullptr,
         Reporting::Kind1,
         "fnLOCL_getString",
         nextOption,
         {{1, "Color", {}}}},

        {"JobTPlate_QueryTemplateNames",
         "RQMM_getJobTemplates",
         nullptr,
         Reporting::Unchanged,
         "",
         [](CallerStorage& s) { return JobTPlate_QueryTemplateNames(s.handle(), s.number(1)); },
         {}},
        {"JobTPlate_GetTemplateItems",
         "RQMM_getJobTemplateItem",
         nullptr,
         Reporting::Unchanged,
         "",
         [](CallerStorage& s) { return JobTPlate_GetTemplateItems(s.handle(), 1, s.text(1), s.number(2)); },
         {}},
        {"Attribute_OpenSession",
         "ATTR_openSession",
         nullptr,
         Reporting::Kind1,
         "fnATTR_OpenSession",
         attributeOpen,
         {}},
        {"Attribute_OpenSession",
         "LOCL_openSession",
         nullptr,
         Reporting::LocalizationOptional,
         "fnLOCL_openSession",
         attributeOpen,
         {}},
        {"Attribute_CloseSession", "LOCL_closeSession", nullptr, Reporting::Ignored, "", attributeClose, {}},
        {"Attribute_CloseSession", "ATTR_closeSession", nullptr, Reporting::Ignored, "", attributeClose, {}},
        {"Attribute_GetNumTrays",
         "ATTR_getAttributeValues",
         nullptr,
         Reporting::Kind1,
         "vidInputNumOfTrays",
         [](CallerStorage& s) { return Attribute_GetNumTrays(s.handle(), s.number(1)); },
         {{1, {}, 0}}},
        {"Attribute_GetNumColors",
         "ATTR_getAttributeValues",
         nullptr,
         Reporting::Kind1,
         "vidMarkerColorantNumOfColorants",
         [](CallerStorage& s) { return Attribute_GetNumColors(s.handle(), s.number(1)); },
         {{1, {}, 0}}},
        FeatureRow("Attribute_GetSorter", "vidPrinterFeatureSorter",
                   [](CallerStorage& s) { return Attribute_GetSorter(s.handle(), s.text(1), 0); }),
        FeatureRow("Attribute_GetDuplex", "vidPrinterFeatureDuplex",
                   [](CallerStorage& s) { return Attribute_GetDuplex(s.handle(), s.text(1), 0); }),
        FeatureRow("Attribute_GetLowerTray", "vidPrinterFeatureLowerTray",
                   [](CallerStorage& s) { return Attribute_GetLowerTray(s.handle(), s.text(1), 0); }),
        FeatureRow("Attribute_GetFax", "vidPrinterFeatureFax",
                   [](CallerStorage& s) { return Attribute_GetFax(s.handle(), s.text(1), 0); }),
        FeatureRow("Attribute_GetFinisher", "vidPrinterFeatureFinisher",
                   [](CallerStorage& s) { return Attribute_GetFinisher(s.handle(), s.text(1), 0); }),
        FeatureRow("Attribute_GetFaceDownUnit", "vidPrinterFeatureFaceDownUnit",
                   [](CallerStorage& s) { return Attribute_GetFaceDownUnit(s.handle(), s.text(1), 0); }),
        FeatureRow("Attribute_GetFinisherType", "vidFinisherType",
                   [](CallerStorage& s) { return Attribute_GetFinisherType(s.handle(), s.text(1), 0); }),
        FeatureRow("Attribute_GetFinisherOption", "vidFinisherOptions",
                   [](CallerStorage& s) { return Attribute_GetFinisherOption(s.handle(), s.text(1), 0); }),
        FeatureRow("Attribute_GetMFPOption", "vidFinisherOptions",
                   [](CallerStorage& s) { return Attribute_GetMFPOption(s.handle(), s.text(1), 0); }),
        // Tray 1 in sub-query order; each failure leaves the earlier outputs.
        TrayRow("vidInput1Name", {}),
        TrayRow("vidInput1CurrentLevel", {{2, "Tray 1", {}}}),
        TrayRow("vidInput1MaxCapacity", {{2, "Tray 1", {}}, {3, {}, 250}}),
        TrayRow("vidMedia1Name", {{2, "Tray 1", {}}, {3, {}, 250}, {4, {}, 500}}, "vidInput1MediaName"),
        TrayRow("vidInput1MediaType",
                {{2, "Tray 1", {}}, {3, {}, 250}, {4, {}, 500}, {5, "", {}}, {7, "A4 Plain", {}}}),
        ColorantRow("vidMarkerColorant1Value", {}),
        ColorantRow("vidMarkerSupply1Level", {{2, "Cyan", {}}}),
        ColorantRow("vidMarkerSupply1MaxCapacity", {{2, "Cyan", {}}, {3, {}, 70}}),
        // Whatever fails reads as "no".
        {"Misc_GetEMail_Notification",
         "ATTR_getAttributeValues",
         "MAIL_capable",
         Reporting::Ignored,
         "",
         email,
         {{1, {}, 0}}},
        {"Misc_GetEMail_Notification",
         "ATTR_getAttributeValues",
         "MAIL_enable",
         Reporting::Ignored,
         "",
         email,
         {{1, {}, 0}}},
    };
    return rows;
}

// Every non-zero row of both tables, a code in neither (-4), and one outside
// the color-defaults range 1..9 that is in neither either (10).
std::vector<int32_t> FailureCodes() {
    std::vector<int32_t> codes;
    for (const auto& row : kLibraryResults) {
        // Zero means success, so scripting it would not make the call fail.
        if (row.code != 0) codes.push_back(row.code);
    }
    // Codes from both tables go to every call regardless of its kind, so a lookup in the wrong
    // table shows up: -12 gives 0x9000000C for a disconnect but stays -12 for a CLDF call.
    for (const auto& row : kColorDefaultsResults) codes.push_back(row.code);
    codes.push_back(-4);
    codes.push_back(10);
    return codes;
}

// An unset boxText demands that no box appears, which differs from a box with an empty text.
struct Expected {
    int32_t result;
    std::optional<std::string> boxText;  // nothing: no box
};

// The tables themselves supply the expected values, so the matrix checks which table each call
// goes through; literal results are spelled out in the connection and color session tests.
Expected ExpectedFor(Reporting reporting, int32_t code) {
    const auto mapped = [code](ResultKind kind) {
        const auto row = FindResultRow(static_cast<int32_t>(kind), code);
        // Without a row the code passes through and the box gets the general text. 10 is in
        // neither table, so it is reported as 10 for both kinds.
        return row ? Expected{static_cast<int32_t>(row->mapped), std::string(row->name)}
                   : Expected{code, std::string("New Corvane Error Code")};
    };
    switch (reporting) {
        case Reporting::Kind1:
            return mapped(ResultKind::Library);
        case Reporting::Kind2:
            return mapped(ResultKind::ColorDefaults);
        case Reporting::Unchanged:
            return {code, std::nullopt};
        case Reporting::Ignored:
            return {QUERY_RESULT_OK, std::nullopt};
        case Reporting::LocalizationOptional:
            // These two codes are tolerated when an attribute session opens its localization.
            // Others, such as -32, get the normal mapping, here 0x90000019 with a box.
            if (code == corvane::kFunctionNotAvailable || code == corvane::kLocalizationUnsupported) {
                return {QUERY_RESULT_OK, std::nullopt};
            }
            return mapped(ResultKind::Library);
    }
    return {};
}

// Several rows share an export and an entry point, so the key is added to the trace:
// "ATTR_getAttributeValues for vidInput1Name".
std::string Describe(const FaultRow& row) {
    return std::string(row.entryPoint) + (row.match ? std::string(" for ") + row.match : std::string());
}

// The exports that make library calls, each once, in table order.
std::vector<std::string> ExportNames() {
    std::vector<std::string> names;
    for (const FaultRow& row : Rows()) {
        // Repeats have to go because each name becomes a test name, and gtest refuses duplicates
        // within a suite. The comparison is by characters, since one side is a std::string.
        if (std::find(names.begin(), names.end(), row.exportName) == names.end())
            names.push_back(row.exportName);
    }
    return names;
}

// One process per export; each call and code runs on a fresh context, so that
// they cannot influence each other.
class FaultInjectionMatrixTest : public ContextTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        // Boxes are switched on once per test, and Restart() in Prepare has to keep that setting,
        // since boxes are counted after every restart.
        platform.profile["ErrorEnabled"] = "on";
    }

    // A fresh context, connected, with the sessions the exports work on.
    void Prepare() {
        Restart();
        Connect();
        // Both opens fill the same localization slot. In this order it ends up holding the color
        // session's localization, which the exports then work with.
        ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
        ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
                  QUERY_RESULT_OK);
        // The preparation makes some of the same calls itself. Without the reset, its
        // LOCL_openSession would satisfy the check that the failing call was made.
        sim.ClearCalls();
        platform.errorBoxes.clear();
    }

    void InjectAndCheck(const FaultRow& row, int32_t code);
};

void FaultInjectionMatrixTest::InjectAndCheck(const FaultRow& row, int32_t code) {
    // A key narrows the fault to the call that mentions it, so the sub-queries before it run
    // normally. The scripted code is used up by one call, which lets the second run below succeed.
    if (row.match) {
        sim.ScriptResultFor(row.entryPoint, row.match, code);
    } else {
        sim.ScriptResult(row.entryPoint, code);
    }
    const Expected expected = ExpectedFor(row.reporting, code);

    CallerStorage storage(&handle);
    EXPECT_EQ(row.invoke(storage), expected.result);
    EXPECT_FALSE(sim.CallsOf(row.entryPoint).empty()) << "the failing call was never made";
    if (expected.boxText) {
        ASSERT_EQ(platform.errorBoxes.size(), 1u);
        EXPECT_EQ(platform.errorBoxes[0].first, *expected.boxText);
        // For -18 the export asks again with the second key. The sample printer lacks that one, so
        // the mapped result is the same and just the caption moves from vidMedia1Name to
        // vidInput1MediaName.
        const bool retried = row.retryCaption && code == corvane::kKeyNotFound;
        EXPECT_EQ(platform.errorBoxes[0].second, retried ? row.retryCaption : row.caption);
    } else {
        // The message is evaluated only when the check fails, so element 0 is not read from an
        // empty list.
        EXPECT_TRUE(platform.errorBoxes.empty()) << platform.errorBoxes[0].first;
    }

    // Every slot is visited, and one that the row does not list must still be in its initial
    // state.
    for (int position = 0; position < CallerStorage::kSlots; ++position) {
        const auto written = std::find_if(row.written.begin(), row.written.end(),
                                          [&](const Written& w) { return w.position == position; });
        if (written == row.written.end()) {
            EXPECT_TRUE(storage.SlotUntouched(position)) << "output " << position << " written";
            continue;
        }
        if (written->text) {
            EXPECT_EQ(storage.TextAt(position), *written->text) << "output " << position;
        }
        if (written->number) {
            EXPECT_EQ(storage.NumberAt(position), *written->number) << "output " << position;
        }
    }
    EXPECT_EQ(sim.FreeErrors(), 0) << "released twice, or released what was never handed out";
    EXPECT_EQ(sim.LiveAllocations(), 0) << "kept what the library handed out";

    // Fresh storage serves a second run, this time without a fault. The same context has to handle
    // it with no new connect or open by the test in between.
    CallerStorage again(&handle);
    EXPECT_EQ(row.invoke(again), QUERY_RESULT_OK) << "the context does not work after the failure";
    EXPECT_EQ(sim.FreeErrors(), 0);
    EXPECT_EQ(sim.LiveAllocations(), 0);
}

TEST_P(FaultInjectionMatrixTest, EveryCallAndCodeIsReportedAsTheRulesSayAndTheContextStaysUsable) {
    for (const FaultRow& row : Rows()) {
        if (row.exportName != GetParam()) continue;
        SCOPED_TRACE(Describe(row));
        for (const int32_t code : FailureCodes()) {
            SCOPED_TRACE("library code " + std::to_string(code));
            Prepare();
            InjectAndCheck(row, code);
            // An ASSERT inside InjectAndCheck ends just that function, so the loop has to look for
            // the failure and stop by itself.
            if (HasFatalFailure()) return;
        }
    }
}

// The parameter doubles as the test name, which gtest limits to letters, digits and underscores;
// the export names satisfy that.
INSTANTIATE_TEST_SUITE_P(EveryExport, FaultInjectionMatrixTest, ::testing::ValuesIn(ExportNames()),
                         [](const auto& name) { return name.param; });

}  // namespace
}  // namespace vezavodi
