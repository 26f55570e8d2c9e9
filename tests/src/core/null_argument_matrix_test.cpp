// Every pointer argument of every export, null on its own: the documented
// result, no library call where a null argument is refused, no output written
// (caller storage is filled with a pattern and compared), and no crash.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "caller_storage.h"
#include "context_fixture.h"

namespace vezavodi {
namespace {

using test::CallerStorage;
using test::ContextTest;
using test::HandleState;

// What a null argument leads to.
enum class Outcome {
    Refused,            // QUERY_RESULT_BAD_PARAM, no library call, no output written
    RefusedAnswerZero,  // as Refused, but the int32 answer is set to 0 first
    QueryRuns,          // 0: the query runs without the output, nothing written
    SubQuerySkipped,    // 0: the other sub-queries run, this one's key is never asked
    Accepted,           // null has a documented meaning: not refused as a bad parameter
};

using Invoke = int32_t (*)(CallerStorage&);

// One export: how to call it, its pointer arguments (positions after the
// handle address) and whether it writes its name to the debugger output.
struct ExportRow {
    const char* name;
    Invoke invoke;
    std::vector<int> pointers;
    bool writesDebugLine;
};

// Documented exceptions to Outcome::Refused, by export and position; position
// 0 stands for both handle cases.
struct NullRule {
    const char* exportName;
    int position;
    Outcome outcome;
    const char* skippedKey = nullptr;  // SubQuerySkipped: the key never asked
};

int32_t InitializeFresh(CallerStorage& a) {
    // A fresh handle variable: the fixture's context stays as it is.
    VEZAVODI_HANDLE fresh = nullptr;
    VEZAVODI_HANDLE* target = a.handle() == nullptr ? nullptr : &fresh;
    const int32_t result = VezAvodi_Initialize(target, a.in(1, "nowhere/NONE.PPD"));
    if (fresh != nullptr) VezAvodi_Terminate(&fresh);
    return result;
}

const std::vector<ExportRow>& Exports() {
    static const std::vector<ExportRow> rows = {
        {"VezAvodi_Initialize", InitializeFresh, {1}, true},
        {"VezAvodi_Connect",
         [](CallerStorage& a) { return VezAvodi_Connect(a.handle(), a.in(1, "localhost"), a.in(2, "Dev")); },
         {1, 2},
         true},
        {"VezAvodi_Disconnect", [](CallerStorage& a) { return VezAvodi_Disconnect(a.handle()); }, {}, true},
        {"Attribute_OpenSession",
         [](CallerStorage& a) { return Attribute_OpenSession(a.handle(), a.in(1, "en"), a.in(2, "Cp1252")); },
         {1, 2},
         false},
        {"Attribute_CloseSession", [](CallerStorage& a) { return Attribute_CloseSession(a.handle()); }, {}, false},
        {"Attribute_GetNumTrays", [](CallerStorage& a) { return Attribute_GetNumTrays(a.handle(), a.number(1)); },
         {1}, false},
        {"Attribute_GetNumColors",
         [](CallerStorage& a) { return Attribute_GetNumColors(a.handle(), a.number(1)); }, {1}, false},
        {"Attribute_GetSorter", [](CallerStorage& a) { return Attribute_GetSorter(a.handle(), a.text(1), 0); },
         {1}, false},
        {"Attribute_GetDuplex", [](CallerStorage& a) { return Attribute_GetDuplex(a.handle(), a.text(1), 0); },
         {1}, false},
        {"Attribute_GetLowerTray",
         [](CallerStorage& a) { return Attribute_GetLowerTray(a.handle(), a.text(1), 0); }, {1}, false},
        {"Attribute_GetFax", [](CallerStorage& a) { return Attribute_GetFax(a.handle(), a.text(1), 0); }, {1},
         false},
        {"Attribute_GetFinisher",
         [](CallerStorage& a) { return Attribute_GetFinisher(a.handle(), a.text(1), 0); }, {1}, false},
        {"Attribute_GetFaceDownUnit",
         [](CallerStorage& a) { return Attribute_GetFaceDownUnit(a.handle(), a.text(1), 0); }, {1}, false},
        {"Attribute_GetFinisherType",
         [](CallerStorage& a) { return Attribute_GetFinisherType(a.handle(), a.text(1), 0); }, {1}, false},
        {"Attribute_GetFinisherOption",
         [](CallerStorage& a) { return Attribute_GetFinisherOption(a.handle(), a.text(1), 0); }, {1}, false},
        {"Attribute_GetMFPOption",
         [](CallerStorage& a) { return Attribute_GetMFPOption(a.handle(), a.text(1), 0); }, {1}, false},
        {"Attribute_GetIndexedTrays",
         [](CallerStorage& a) {
             static const int32_t first = 1;
             return Attribute_GetIndexedTrays(a.handle(), a.index(1, first), a.text(2), a.number(3), a.number(4),
                                              a.text(5), a.text(6), a.text(7));
         },
         {1, 2, 3, 4, 5, 6, 7},
         false},
        {"Attribute_GetIndexedColors",
         [](CallerStorage& a) {
             static const int32_t first = 1;
             return Attribute_GetIndexedColors(a.handle(), a.index(1, first), a.text(2), a.number(3), a.number(4));
         },
         {1, 2, 3, 4},
         false},
        {"Misc_GetEMail_Notification",
         [](CallerStorage& a) { return Misc_GetEMail_Notification(a.handle(), a.number(1)); }, {1}, false},
        {"Color_OpenSession",
         [](CallerStorage& a) {
             return Color_OpenSession(a.handle(), a.in(1, "one"), a.in(2, "two"), a.in(3, "three"), 4,
                                      a.in(5, "en"), a.in(6, "Cp1252"));
         },
         {1, 2, 3, 5, 6},
         true},
        {"Color_CloseSession", [](CallerStorage& a) { return Color_CloseSession(a.handle()); }, {}, true},
        {"Color_GetCurrentKey",
         [](CallerStorage& a) { return Color_GetCurrentKey(a.handle(), a.text(1), a.text(2)); },
         {1, 2},
         true},
        {"Color_SetCurrentKey",
         [](CallerStorage& a) { return Color_SetCurrentKey(a.handle(), a.in(1, "ColorMode")); },
         {1},
         true},
        {"Color_GetSelectedOption",
         [](CallerStorage& a) {
             return Color_GetSelectedOption(a.handle(), a.in(1, "ColorMode"), a.text(2), a.text(3));
         },
         {1, 2, 3},
         true},
        {"Color_SetKeyValue",
         [](CallerStorage& a) { return Color_SetKeyValue(a.handle(), a.in(1, "ColorMode"), a.in(2, "Color")); },
         {1, 2},
         true},
        {"Color_SetNextKey", [](CallerStorage& a) { return Color_SetNextKey(a.handle()); }, {}, true},
        {"Color_GetNextOption",
         [](CallerStorage& a) { return Color_GetNextOption(a.handle(), a.text(1), a.text(2)); },
         {1, 2},
         true},
        {"JobTPlate_QueryTemplateNames",
         [](CallerStorage& a) { return JobTPlate_QueryTemplateNames(a.handle(), a.number(1)); },
         {1},
         true},
        {"JobTPlate_GetTemplateNames",
         [](CallerStorage& a) {
             static const int32_t first = 0;
             return JobTPlate_GetTemplateNames(a.handle(), a.index(1, first), a.text(2), a.number(3));
         },
         {1, 2, 3},
         true},
        {"JobTPlate_GetTemplateItems",
         [](CallerStorage& a) { return JobTPlate_GetTemplateItems(a.handle(), 0, a.text(2), a.number(3)); },
         {2, 3},
         true},
    };
    return rows;
}

const std::vector<NullRule>& Rules() {
    static const std::vector<NullRule> rules = {
        {"VezAvodi_Initialize", 1, Outcome::Accepted},  // the fallback library
        {"VezAvodi_Connect", 2, Outcome::Accepted},     // the server's first device
        {"Attribute_OpenSession", 1, Outcome::Accepted},  // "en"
        {"Attribute_OpenSession", 2, Outcome::Accepted},  // "Cp1252"
        // A feature export without a buffer tells whether the printer has it.
        {"Attribute_GetSorter", 1, Outcome::QueryRuns},
        {"Attribute_GetDuplex", 1, Outcome::QueryRuns},
        {"Attribute_GetLowerTray", 1, Outcome::QueryRuns},
        {"Attribute_GetFax", 1, Outcome::QueryRuns},
        {"Attribute_GetFinisher", 1, Outcome::QueryRuns},
        {"Attribute_GetFaceDownUnit", 1, Outcome::QueryRuns},
        {"Attribute_GetFinisherType", 1, Outcome::QueryRuns},
        {"Attribute_GetFinisherOption", 1, Outcome::QueryRuns},
        {"Attribute_GetMFPOption", 1, Outcome::QueryRuns},
        // A null output of an indexed query switches its sub-query off.
        {"Attribute_GetIndexedTrays", 2, Outcome::SubQuerySkipped, "vidInput1Name"},
        {"Attribute_GetIndexedTrays", 3, Outcome::SubQuerySkipped, "vidInput1CurrentLevel"},
        {"Attribute_GetIndexedTrays", 4, Outcome::SubQuerySkipped, "vidInput1MaxCapacity"},
        {"Attribute_GetIndexedTrays", 5, Outcome::SubQuerySkipped},
        {"Attribute_GetIndexedTrays", 6, Outcome::SubQuerySkipped, "vidInput1MediaType"},
        {"Attribute_GetIndexedTrays", 7, Outcome::SubQuerySkipped, "vidMedia1Name"},
        {"Attribute_GetIndexedColors", 2, Outcome::SubQuerySkipped, "vidMarkerColorant1Value"},
        {"Attribute_GetIndexedColors", 3, Outcome::SubQuerySkipped, "vidMarkerSupply1Level"},
        {"Attribute_GetIndexedColors", 4, Outcome::SubQuerySkipped, "vidMarkerSupply1MaxCapacity"},
        // The answer is cleared before the handle is looked at.
        {"Misc_GetEMail_Notification", 0, Outcome::RefusedAnswerZero},
        // Open arguments 1 to 3 go to the library as they are; locale and
        // encoding have defaults.
        {"Color_OpenSession", 1, Outcome::Accepted},
        {"Color_OpenSession", 2, Outcome::Accepted},
        {"Color_OpenSession", 3, Outcome::Accepted},
        {"Color_OpenSession", 5, Outcome::Accepted},
        {"Color_OpenSession", 6, Outcome::Accepted},
    };
    return rules;
}

struct NullCase {
    HandleState handle;
    int position;  // 0 for the handle cases
    NullRule rule;
};

// The null cases of one export: its handle cases, then each pointer argument.
std::vector<NullCase> CasesOf(const ExportRow& row) {
    const auto ruleFor = [&](int position) {
        for (const NullRule& rule : Rules()) {
            if (row.name == std::string(rule.exportName) && rule.position == position) return rule;
        }
        return NullRule{row.name, position, Outcome::Refused};
    };
    std::vector<NullCase> cases = {{HandleState::NullAddress, 0, ruleFor(0)}};
    // VezAvodi_Initialize has a handle address but no context to read.
    if (row.invoke != InitializeFresh) cases.push_back({HandleState::NullContext, 0, ruleFor(0)});
    for (int position : row.pointers) cases.push_back({HandleState::Valid, position, ruleFor(position)});
    return cases;
}

std::string Describe(const NullCase& c) {
    if (c.handle == HandleState::NullAddress) return "null handle address";
    if (c.handle == HandleState::NullContext) return "handle variable holding null";
    return "null argument " + std::to_string(c.position);
}

bool OutputsUntouched(const CallerStorage& storage, int except = CallerStorage::kNoNull) {
    for (int slot = 0; slot < CallerStorage::kSlots; ++slot) {
        if (slot != except && !storage.SlotUntouched(slot)) return false;
    }
    return true;
}

std::vector<const ExportRow*> ExportRows() {
    std::vector<const ExportRow*> rows;
    for (const ExportRow& row : Exports()) rows.push_back(&row);
    return rows;
}

void PrintTo(const ExportRow* row, std::ostream* out) { *out << row->name; }

// One process per export; each null case runs on a fresh, connected context
// with an open attribute session.
class NullArgumentMatrixTest : public ContextTest, public ::testing::WithParamInterface<const ExportRow*> {
protected:
    void Prepare() {
        Restart();
        Connect();
        ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
        sim.ClearCalls();
        platform.debugLines.clear();
        platform.libraryLoads.clear();
    }

    // True when the library was asked for `key`.
    bool Asked(const char* key) const {
        for (const auto& call : sim.CallsOf("ATTR_getAttributeValues")) {
            if (call.find(std::string("\"") + key + "\"") != std::string::npos) return true;
        }
        return false;
    }

    void Check(const ExportRow& row, const NullCase& c);
};

void NullArgumentMatrixTest::Check(const ExportRow& row, const NullCase& c) {
    CallerStorage arguments(&handle, c.handle, c.position);
    const int32_t result = row.invoke(arguments);

    if (row.writesDebugLine) {
        ASSERT_FALSE(platform.debugLines.empty());
        EXPECT_EQ(platform.debugLines.front(), std::string(row.name) + "\n")
            << "the entry line comes before the arguments are tested";
    }
    switch (c.rule.outcome) {
        case Outcome::Refused:
        case Outcome::RefusedAnswerZero:
            EXPECT_EQ(result, QUERY_RESULT_BAD_PARAM);
            EXPECT_TRUE(sim.Calls().empty()) << sim.Calls().front();
            EXPECT_TRUE(platform.libraryLoads.empty()) << "a refused call loaded a library";
            if (c.rule.outcome == Outcome::RefusedAnswerZero) {
                EXPECT_EQ(arguments.NumberAt(1), 0) << "the answer is cleared before the handle check";
                EXPECT_TRUE(OutputsUntouched(arguments, 1));
            } else {
                EXPECT_TRUE(OutputsUntouched(arguments)) << "a refused call wrote an output";
            }
            break;
        case Outcome::QueryRuns:
            EXPECT_EQ(result, QUERY_RESULT_OK);
            EXPECT_FALSE(sim.CallsOf("ATTR_getAttributeValues").empty()) << "the query did not run";
            EXPECT_TRUE(OutputsUntouched(arguments));
            break;
        case Outcome::SubQuerySkipped:
            EXPECT_EQ(result, QUERY_RESULT_OK);
            EXPECT_FALSE(sim.CallsOf("ATTR_getAttributeValues").empty()) << "no sub-query ran";
            if (c.rule.skippedKey) {
                EXPECT_FALSE(Asked(c.rule.skippedKey)) << c.rule.skippedKey;
            }
            break;
        case Outcome::Accepted:
            EXPECT_NE(result, QUERY_RESULT_BAD_PARAM);
            break;
    }
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

TEST_P(NullArgumentMatrixTest, EachNullArgumentGivesTheDocumentedResult) {
    const ExportRow& row = *GetParam();
    for (const NullCase& c : CasesOf(row)) {
        SCOPED_TRACE(Describe(c));
        Prepare();
        Check(row, c);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryExport, NullArgumentMatrixTest, ::testing::ValuesIn(ExportRows()),
                         [](const auto& row) { return std::string(row.param->name); });

}  // namespace
}  // namespace vezavodi
