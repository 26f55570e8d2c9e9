// Every pointer argument of every export, null on its own: the documented
// result, no library call where a null argument is refused, no output written
// (caller storage is filled with a pattern and compared), and no crash.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "context_fixture.h"

namespace vezavodi {
namespace {

using test::ContextTest;

constexpr unsigned char kPattern = 0xA5;
constexpr std::size_t kBufferSize = 512;  // larger than any documented output
constexpr int kSlots = 8;                 // argument positions after the handle address

// What a null argument leads to.
enum class Outcome {
    Refused,          // QUERY_RESULT_BAD_PARAM, no library call, no output written
    RefusedAnswerZero,  // as Refused, but the int32 answer is set to 0 first
    QueryRuns,        // 0: the query runs without the output, nothing written
    SubQuerySkipped,  // 0: the other sub-queries run, this one's key is never asked
    Accepted,         // null has a documented meaning: not refused as a bad parameter
};

// Which handle the export is given.
enum class HandleState { Valid, NullAddress, NullContext };

// The arguments of one export call: caller storage filled with the pattern,
// and at most one position given as null.
class CallArguments {
public:
    CallArguments(VEZAVODI_HANDLE* valid, HandleState state, int nulled) : nulled_(nulled) {
        handle_ = state == HandleState::Valid ? valid : state == HandleState::NullContext ? &none_ : nullptr;
        for (auto& buffer : buffers_) buffer.fill(static_cast<char>(kPattern));
        std::memset(numbers_.data(), kPattern, sizeof numbers_);
    }

    VEZAVODI_HANDLE* handle() const { return handle_; }
    // Output buffer and int32 output at argument position `position`.
    char* text(int position) { return Null(position) ? nullptr : buffers_[position].data(); }
    int32_t* number(int position) { return Null(position) ? nullptr : &numbers_[position]; }
    // Input text or index at `position`.
    const char* in(int position, const char* value) const { return Null(position) ? nullptr : value; }
    const int32_t* index(int position) const { return Null(position) ? nullptr : &kIndex; }

    // True when no output slot other than `except` changed.
    bool OutputsUntouched(int except = -1) const {
        for (int slot = 0; slot < kSlots; ++slot) {
            if (slot == except) continue;
            for (char c : buffers_[slot]) {
                if (static_cast<unsigned char>(c) != kPattern) return false;
            }
            int32_t untouched;
            std::memset(&untouched, kPattern, sizeof untouched);
            if (numbers_[slot] != untouched) return false;
        }
        return true;
    }
    int32_t numberAt(int position) const { return numbers_[position]; }
    const char* textAt(int position) const { return buffers_[position].data(); }

private:
    static constexpr int32_t kIndex = 1;
    bool Null(int position) const { return position == nulled_; }

    int nulled_;
    VEZAVODI_HANDLE none_ = nullptr;
    VEZAVODI_HANDLE* handle_;
    std::array<std::array<char, kBufferSize>, kSlots> buffers_;
    std::array<int32_t, kSlots> numbers_;
};

using Invoke = int32_t (*)(CallArguments&);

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

int32_t InitializeFresh(CallArguments& a) {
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
         [](CallArguments& a) { return VezAvodi_Connect(a.handle(), a.in(1, "localhost"), a.in(2, "Dev")); },
         {1, 2},
         true},
        {"VezAvodi_Disconnect", [](CallArguments& a) { return VezAvodi_Disconnect(a.handle()); }, {}, true},
    };
    return rows;
}

const std::vector<NullRule>& Rules() {
    static const std::vector<NullRule> rules = {
        {"VezAvodi_Initialize", 1, Outcome::Accepted},  // the fallback library
        {"VezAvodi_Connect", 2, Outcome::Accepted},     // the server's first device
    };
    return rules;
}

struct NullCase {
    const ExportRow* row;
    HandleState handle;
    int position;  // 0 for the handle cases
    NullRule rule;
};

std::vector<NullCase> AllCases() {
    std::vector<NullCase> cases;
    for (const ExportRow& row : Exports()) {
        const auto ruleFor = [&](int position) {
            for (const NullRule& rule : Rules()) {
                if (row.name == std::string(rule.exportName) && rule.position == position) return rule;
            }
            return NullRule{row.name, position, Outcome::Refused};
        };
        // VezAvodi_Initialize has a handle address but no context to read.
        cases.push_back({&row, HandleState::NullAddress, 0, ruleFor(0)});
        if (row.invoke != InitializeFresh) cases.push_back({&row, HandleState::NullContext, 0, ruleFor(0)});
        for (int position : row.pointers) cases.push_back({&row, HandleState::Valid, position, ruleFor(position)});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<NullCase>& info) {
    const NullCase& c = info.param;
    const char* what = c.handle == HandleState::NullAddress   ? "NullHandleAddress"
                       : c.handle == HandleState::NullContext ? "NullContext"
                                                              : "NullArgument";
    return std::string(c.row->name) + "_" + what + (c.position ? std::to_string(c.position) : "");
}

void PrintTo(const NullCase& c, std::ostream* out) { *out << c.row->name << " position " << c.position; }

class NullArgumentTest : public ContextTest, public ::testing::WithParamInterface<NullCase> {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        Connect();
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
};

TEST_P(NullArgumentTest, GivesTheDocumentedResult) {
    const NullCase& c = GetParam();
    CallArguments arguments(&handle, c.handle, c.position);
    const int32_t result = c.row->invoke(arguments);

    if (c.row->writesDebugLine) {
        ASSERT_FALSE(platform.debugLines.empty());
        EXPECT_EQ(platform.debugLines.front(), std::string(c.row->name) + "\n")
            << "the entry line comes before the arguments are tested";
    }
    switch (c.rule.outcome) {
        case Outcome::Refused:
        case Outcome::RefusedAnswerZero:
            EXPECT_EQ(result, QUERY_RESULT_BAD_PARAM);
            EXPECT_TRUE(sim.Calls().empty()) << sim.Calls().front();
            EXPECT_TRUE(platform.libraryLoads.empty()) << "a refused call loaded a library";
            if (c.rule.outcome == Outcome::RefusedAnswerZero) {
                EXPECT_EQ(arguments.numberAt(1), 0) << "the answer is cleared before the handle check";
                EXPECT_TRUE(arguments.OutputsUntouched(1));
            } else {
                EXPECT_TRUE(arguments.OutputsUntouched()) << "a refused call wrote an output";
            }
            break;
        case Outcome::QueryRuns:
            EXPECT_EQ(result, QUERY_RESULT_OK);
            EXPECT_FALSE(sim.CallsOf("ATTR_getAttributeValues").empty()) << "the query did not run";
            EXPECT_TRUE(arguments.OutputsUntouched());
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

INSTANTIATE_TEST_SUITE_P(EveryExport, NullArgumentTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace vezavodi
