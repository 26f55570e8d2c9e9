// A communication library that answers with hostile outputs: null arrays,
// null entries, counts of 0 and -1, empty lists and 1 MiB strings. None of
// them may crash, overrun a buffer or keep library memory; each gives the
// documented result or the one chosen for it.
//
// A library that reports more entries than its array holds cannot be defended
// against (nothing tells the true size), so the simulator always holds at
// least as many entries as it reports wherever the rules read by count.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "caller_storage.h"
#include "context_fixture.h"
#include "log_line.h"

namespace vezavodi {
namespace {

using test::CallerStorage;
using test::ContextTest;

const std::string kMebibyte(1 << 20, 'm');
constexpr int32_t kItemNotFound = static_cast<int32_t>(0x9000000F);

// Entries as the library serves them; a null entry is nullopt.
using Entries = std::vector<std::optional<std::string>>;

struct DeviceListCase {
    const char* name;
    std::optional<Entries> entries;  // nothing: a null list
    int32_t reportedCount;
    int32_t result;
    std::string deviceName;
};

void PrintTo(const DeviceListCase& c, std::ostream* out) { *out << c.name; }

std::vector<const char*> Pointers(const Entries& entries) {
    std::vector<const char*> pointers;
    for (const auto& entry : entries) pointers.push_back(entry ? entry->c_str() : nullptr);
    return pointers;
}

class HostileDeviceListTest : public ContextTest, public ::testing::WithParamInterface<DeviceListCase> {};

// The device list is read at its first entry and released by its count.
TEST_P(HostileDeviceListTest, ConnectTakesTheFirstDeviceOrReportsNone) {
    const DeviceListCase& c = GetParam();
    const auto pointers = c.entries ? Pointers(*c.entries) : std::vector<const char*>{};
    sim.ShapeDeviceList(c.reportedCount, c.entries ? &pointers : nullptr);
    EXPECT_EQ(VezAvodi_Connect(&handle, "localhost", nullptr), c.result);
    EXPECT_EQ(std::string(context().deviceName, strnlen(context().deviceName, sizeof context().deviceName)),
              c.deviceName);
    EXPECT_LT(strnlen(context().deviceName, sizeof context().deviceName), sizeof context().deviceName);
    EXPECT_EQ(sim.LiveAllocations(), 0) << "device list not released";
    EXPECT_EQ(sim.FreeErrors(), 0);
}

std::vector<DeviceListCase> DeviceListCases() {
    Entries many;
    for (int i = 0; i < 1000; ++i) many.emplace_back("Device " + std::to_string(i));
    return {
        {"EmptyList", Entries{}, 0, kItemNotFound, ""},
        {"EmptyListCountMinusOne", Entries{}, -1, kItemNotFound, ""},
        {"NullListCountThree", std::nullopt, 3, kItemNotFound, ""},
        {"NullListCountZero", std::nullopt, 0, kItemNotFound, ""},
        {"NullFirstEntry", Entries{std::nullopt, "Second"}, 2, kItemNotFound, ""},
        {"NullLaterEntry", Entries{"First", std::nullopt}, 2, QUERY_RESULT_OK, "First"},
        {"MebibyteName", Entries{kMebibyte}, 1, QUERY_RESULT_OK, std::string(127, 'm')},
        {"EmptyName", Entries{""}, 1, QUERY_RESULT_OK, ""},
        {"ThousandDevices", many, 1000, QUERY_RESULT_OK, "Device 0"},
    };
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileDeviceListTest, ::testing::ValuesIn(DeviceListCases()),
                         [](const auto& shape) { return std::string(shape.param.name); });

// ---- Strings the color exports are handed ------------------------------------

using Invoke = int32_t (*)(CallerStorage&);

struct StringCase {
    const char* name;
    const char* entryPoint;           // hands out the hostile string
    std::optional<std::string> text;  // nothing: a null string
    Invoke invoke;
    std::vector<std::pair<int, std::string>> texts;  // what the outputs hold afterwards
};

void PrintTo(const StringCase& c, std::ostream* out) { *out << c.name; }

class HostileColorStringTest : public ContextTest, public ::testing::WithParamInterface<StringCase> {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        ResetLogStateForTesting();
        platform.profile["ShowLogWindow"] = "on";  // the trace prints what it is handed too
        Connect();
        ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, nullptr), QUERY_RESULT_OK);
        platform.logLines.clear();
    }
    void TearDown() override {
        ResetLogStateForTesting();
        ContextTest::TearDown();
    }
};

// Every text lands cut to the 256-byte buffer and terminated; nothing is
// written past it, and every string handed out is given back once.
TEST_P(HostileColorStringTest, TextsAreCutToTheBufferAndGivenBack) {
    const StringCase& c = GetParam();
    sim.ScriptOutput(c.entryPoint, c.text ? c.text->c_str() : nullptr);
    CallerStorage storage(&handle);
    EXPECT_EQ(c.invoke(storage), QUERY_RESULT_OK);
    for (const auto& [position, text] : c.texts) {
        EXPECT_EQ(storage.TextAt(position), text) << "output " << position;
        EXPECT_TRUE(storage.UntouchedFrom(position, VEZAVODI_TEXT_SIZE)) << "written past output " << position;
    }
    for (const auto& line : platform.logLines) EXPECT_LT(line.size(), 256u);
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

std::vector<StringCase> ColorStringCases() {
    const std::string cut(VEZAVODI_TEXT_SIZE - 1, 'm');
    const Invoke currentKey = [](CallerStorage& s) { return Color_GetCurrentKey(s.handle(), s.text(1), s.text(2)); };
    const Invoke selected = [](CallerStorage& s) {
        return Color_GetSelectedOption(s.handle(), "ColorMode", s.text(2), s.text(3));
    };
    const Invoke next = [](CallerStorage& s) { return Color_GetNextOption(s.handle(), s.text(1), s.text(2)); };
    return {
        {"CurrentKeyMebibyteKey", "CLDF_getCurrentKey", kMebibyte, currentKey, {{1, cut}, {2, cut}}},
        {"CurrentKeyMebibyteDisplay", "LOCL_getString", kMebibyte, currentKey, {{1, "ColorMode"}, {2, cut}}},
        {"CurrentKeyNullDisplay", "LOCL_getString", std::nullopt, currentKey, {{1, "ColorMode"}, {2, ""}}},
        {"SelectedMebibyteOption", "CLDF_setCurrentKey_getDefaultValue", kMebibyte, selected, {{2, cut}, {3, cut}}},
        {"SelectedNullOption", "CLDF_setCurrentKey_getDefaultValue", std::nullopt, selected, {{2, ""}, {3, ""}}},
        {"SelectedMebibyteDisplay", "LOCL_getString", kMebibyte, selected, {{2, "Color"}, {3, cut}}},
        {"SelectedNullDisplay", "LOCL_getString", std::nullopt, selected, {{2, "Color"}, {3, ""}}},
        {"NextMebibyteOption", "CLDF_getNextValue", kMebibyte, next, {{1, cut}, {2, cut}}},
        {"NextNullOption", "CLDF_getNextValue", std::nullopt, next, {{1, ""}, {2, ""}}},
        {"NextMebibyteDisplay", "LOCL_getString", kMebibyte, next, {{1, "Color"}, {2, cut}}},
    };
}

INSTANTIATE_TEST_SUITE_P(Strings, HostileColorStringTest, ::testing::ValuesIn(ColorStringCases()),
                         [](const auto& shape) { return std::string(shape.param.name); });

// ---- Job templates -----------------------------------------------------------

struct ItemCase {
    const char* name;
    std::optional<std::string> text;  // nothing: a null text
    int32_t length;                   // as the library reports it
    std::optional<std::string> copied;  // nothing: the buffer stays untouched
};

void PrintTo(const ItemCase& c, std::ostream* out) { *out << c.name; }

class HostileTemplateItemTest : public ContextTest, public ::testing::WithParamInterface<ItemCase> {};

// The reported length is the caller's buffer size: the copy keeps to it and
// stops at the text's own terminator, and the length is passed on as it is.
TEST_P(HostileTemplateItemTest, CopiesWithinTheReportedLength) {
    const ItemCase& c = GetParam();
    Connect();
    sim.ScriptOutput("RQMM_getJobTemplateItem", c.text ? c.text->c_str() : nullptr, c.length);
    CallerStorage storage(&handle);
    EXPECT_EQ(JobTPlate_GetTemplateItems(&handle, 0, storage.text(1), storage.number(2)), QUERY_RESULT_OK);
    if (c.copied) {
        EXPECT_EQ(storage.TextAt(1), *c.copied);
        EXPECT_TRUE(storage.UntouchedFrom(1, c.copied->size() + 1)) << "written past the copy";
    } else {
        EXPECT_TRUE(storage.TextUntouched(1));
    }
    EXPECT_EQ(storage.NumberAt(2), c.length);
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Items, HostileTemplateItemTest,
    ::testing::Values(ItemCase{"MebibyteTextShortLength", kMebibyte, 100, std::string(99, 'm')},
                      ItemCase{"LengthBeyondTheText", std::string("abc"), 400, std::string("abc")},
                      ItemCase{"LengthOne", std::string("abc"), 1, std::string()},
                      ItemCase{"LengthZero", std::string("abc"), 0, std::nullopt},
                      ItemCase{"LengthMinusOne", std::string("abc"), -1, std::nullopt},
                      ItemCase{"NullText", std::nullopt, 5, std::nullopt}),
    [](const auto& shape) { return std::string(shape.param.name); });

using HostileTemplateListTest = ContextTest;

// Listings that hold nothing readable are kept as empty listings; a name that
// fills its 64-byte field without a terminator arrives cut to 63 characters.
TEST_F(HostileTemplateListTest, EmptyNullAndUnterminatedListings) {
    Connect();
    const std::string unterminated(64, 'n');
    const std::vector<const char*> one{unterminated.c_str()};
    const std::vector<const char*> none;
    struct Listing {
        const char* name;
        int32_t count;
        const std::vector<const char*>* names;
        int32_t listed;
    };
    for (const Listing& listing : {Listing{"no records", 0, &none, 0}, Listing{"null array, count 5", 5, nullptr, 0},
                                   Listing{"count -1", -1, &one, 0}, Listing{"unterminated name", 1, &one, 1}}) {
        SCOPED_TRACE(listing.name);
        sim.ShapeJobTemplates(listing.count, listing.names, nullptr);
        int32_t count = -7;
        ASSERT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), QUERY_RESULT_OK);
        EXPECT_EQ(count, listing.listed);
        for (int32_t index : {0, 1, -1}) {
            CallerStorage storage(&handle);
            EXPECT_EQ(JobTPlate_GetTemplateNames(&handle, &index, storage.text(1), storage.number(2)), QUERY_RESULT_OK);
            const bool named = index == 0 && listing.listed == 1;
            EXPECT_EQ(storage.TextAt(1), named ? std::string(63, 'n') : "");
            EXPECT_TRUE(storage.UntouchedFrom(1, VEZAVODI_TEMPLATE_NAME_SIZE));
        }
    }
}

}  // namespace
}  // namespace vezavodi
