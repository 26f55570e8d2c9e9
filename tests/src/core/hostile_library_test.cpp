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
#include "diag/log_line.h"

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

std::vector<const char*> Pointers(const Entries& entries) {
    std::vector<const char*> pointers;
    for (const auto& entry : entries) pointers.push_back(entry ? entry->c_str() : nullptr);
    return pointers;
}

class HostileDeviceListTest : public ContextTest {
protected:
    void Check(const DeviceListCase& c);
};

// The device list is read at its first entry and released by its count.
void HostileDeviceListTest::Check(const DeviceListCase& c) {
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

TEST_F(HostileDeviceListTest, ConnectTakesTheFirstDeviceOrReportsNone) {
    for (const DeviceListCase& c : DeviceListCases()) {
        SCOPED_TRACE(c.name);
        Restart();
        Check(c);
        if (HasFatalFailure()) return;
    }
}

// ---- Strings the color exports are handed ------------------------------------

using Invoke = int32_t (*)(CallerStorage&);

struct StringCase {
    const char* name;
    const char* entryPoint;           // hands out the hostile string
    std::optional<std::string> text;  // nothing: a null string
    Invoke invoke;
    std::vector<std::pair<int, std::string>> texts;  // what the outputs hold afterwards
};

class HostileColorStringTest : public ContextTest {
protected:
    void TearDown() override {
        ResetLogStateForTesting();
        ContextTest::TearDown();
    }
    // A fresh context with an open color session and the log switched on, so
    // that the trace prints what it is handed too.
    void Prepare() {
        Restart();
        ResetLogStateForTesting();
        platform.profile["ShowLogWindow"] = "on";
        Connect();
        ASSERT_EQ(Color_OpenSession(&handle, nullptr, nullptr, nullptr, 0, nullptr, nullptr),
                  QUERY_RESULT_OK);
        platform.logLines.clear();
    }
    void Check(const StringCase& c);
};

// Every text lands cut to the 256-byte buffer and terminated; nothing is
// written past it, and every string handed out is given back once.
void HostileColorStringTest::Check(const StringCase& c) {
    sim.ScriptOutput(c.entryPoint, c.text ? c.text->c_str() : nullptr);
    CallerStorage storage(&handle);
    EXPECT_EQ(c.invoke(storage), QUERY_RESULT_OK);
    for (const auto& [position, text] : c.texts) {
        EXPECT_EQ(storage.TextAt(position), text) << "output " << position;
        EXPECT_TRUE(storage.UntouchedFrom(position, VEZAVODI_TEXT_SIZE))
            << "written past output " << position;
    }
    for (const auto& line : platform.logLines) EXPECT_LT(line.size(), 256u);
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

std::vector<StringCase> ColorStringCases() {
    const std::string cut(VEZAVODI_TEXT_SIZE - 1, 'm');
    const Invoke currentKey = [](CallerStorage& s) {
        return Color_GetCurrentKey(s.handle(), s.text(1), s.text(2));
    };
    const Invoke selected = [](CallerStorage& s) {
        return Color_GetSelectedOption(s.handle(), "ColorMode", s.text(2), s.text(3));
    };
    const Invoke next = [](CallerStorage& s) {
        return Color_GetNextOption(s.handle(), s.text(1), s.text(2));
    };
    return {
        {"CurrentKeyMebibyteKey", "CLDF_getCurrentKey", kMebibyte, currentKey, {{1, cut}, {2, cut}}},
        {"CurrentKeyMebibyteDisplay", "LOCL_getString", kMebibyte, currentKey, {{1, "ColorMode"}, {2, cut}}},
        {"CurrentKeyNullDisplay", "LOCL_getString", std::nullopt, currentKey, {{1, "ColorMode"}, {2, ""}}},
        {"SelectedMebibyteOption",
         "CLDF_setCurrentKey_getDefaultValue",
         kMebibyte,
         selected,
         {{2, cut}, {3, cut}}},
        {"SelectedNullOption",
         "CLDF_setCurrentKey_getDefaultValue",
         std::nullopt,
         selected,
         {{2, ""}, {3, ""}}},
        {"SelectedMebibyteDisplay", "LOCL_getString", kMebibyte, selected, {{2, "Color"}, {3, cut}}},
        {"SelectedNullDisplay", "LOCL_getString", std::nullopt, selected, {{2, "Color"}, {3, ""}}},
        {"NextMebibyteOption", "CLDF_getNextValue", kMebibyte, next, {{1, cut}, {2, cut}}},
        {"NextNullOption", "CLDF_getNextValue", std::nullopt, next, {{1, ""}, {2, ""}}},
        {"NextMebibyteDisplay", "LOCL_getString", kMebibyte, next, {{1, "Color"}, {2, cut}}},
    };
}

TEST_F(HostileColorStringTest, TextsAreCutToTheBufferAndGivenBack) {
    for (const StringCase& c : ColorStringCases()) {
        SCOPED_TRACE(c.name);
        Prepare();
        Check(c);
        if (HasFatalFailure()) return;
    }
}

// ---- Job templates -----------------------------------------------------------

struct ItemCase {
    const char* name;
    std::optional<std::string> text;    // nothing: a null text
    int32_t length;                     // as the library reports it
    std::optional<std::string> copied;  // nothing: the buffer stays untouched
};

class HostileTemplateItemTest : public ContextTest {
protected:
    void Check(const ItemCase& c);
};

// The reported length is the caller's buffer size: the copy keeps to it and
// stops at the text's own terminator, and the length is passed on as it is.
void HostileTemplateItemTest::Check(const ItemCase& c) {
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

std::vector<ItemCase> ItemCases() {
    return {
        {"MebibyteTextShortLength", kMebibyte, 100, std::string(99, 'm')},
        {"LengthBeyondTheText", std::string("abc"), 400, std::string("abc")},
        {"LengthOne", std::string("abc"), 1, std::string()},
        {"LengthZero", std::string("abc"), 0, std::nullopt},
        {"LengthMinusOne", std::string("abc"), -1, std::nullopt},
        {"NullText", std::nullopt, 5, std::nullopt},
    };
}

TEST_F(HostileTemplateItemTest, CopiesWithinTheReportedLength) {
    for (const ItemCase& c : ItemCases()) {
        SCOPED_TRACE(c.name);
        Restart();
        Connect();
        Check(c);
        if (HasFatalFailure()) return;
    }
}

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
    for (const Listing& listing :
         {Listing{"no records", 0, &none, 0}, Listing{"null array, count 5", 5, nullptr, 0},
          Listing{"count -1", -1, &one, 0}, Listing{"unterminated name", 1, &one, 1}}) {
        SCOPED_TRACE(listing.name);
        sim.ShapeJobTemplates(listing.count, listing.names, nullptr);
        int32_t count = -7;
        ASSERT_EQ(JobTPlate_QueryTemplateNames(&handle, &count), QUERY_RESULT_OK);
        EXPECT_EQ(count, listing.listed);
        for (int32_t index : {0, 1, -1}) {
            CallerStorage storage(&handle);
            EXPECT_EQ(JobTPlate_GetTemplateNames(&handle, &index, storage.text(1), storage.number(2)),
                      QUERY_RESULT_OK);
            const bool named = index == 0 && listing.listed == 1;
            EXPECT_EQ(storage.TextAt(1), named ? std::string(63, 'n') : "");
            EXPECT_TRUE(storage.UntouchedFrom(1, VEZAVODI_TEMPLATE_NAME_SIZE));
        }
    }
}

// ---- Attribute values ---------------------------------------------------------

struct ValueCase {
    const char* name;
    const char* key;
    std::optional<Entries> values;  // nothing: a null value array
    bool nullFlags;
    int32_t count;  // as the library reports it
    int32_t (*invoke)(CallerStorage&);
    int32_t result;
    std::optional<std::string> text;  // output 1 afterwards; nothing: untouched
    std::optional<int32_t> number;    // output 1 afterwards (counts, e-mail)
    std::size_t outputSize = VEZAVODI_FEATURE_SIZE;
};

class HostileValueTest : public ContextTest {
protected:
    void Check(const ValueCase& c);
};

void HostileValueTest::Check(const ValueCase& c) {
    const auto pointers = c.values ? Pointers(*c.values) : std::vector<const char*>{};
    const std::vector<int32_t> flags(c.values ? c.values->size() : 1, 1);
    // A null value array still comes with its flags, so that only the values are missing.
    if (c.values) {
        sim.SetAttribute(c.key, c.count, &pointers, c.nullFlags ? nullptr : &flags);
    } else {
        sim.SetAttribute(c.key, c.count, nullptr, &flags);
    }
    CallerStorage storage(&handle);
    EXPECT_EQ(c.invoke(storage), c.result);
    if (c.text) {
        EXPECT_EQ(storage.TextAt(1), *c.text);
        EXPECT_TRUE(storage.UntouchedFrom(1, c.outputSize)) << "written past the output";
    } else if (!c.number) {
        EXPECT_TRUE(storage.TextUntouched(1));
    }
    if (c.number) {
        EXPECT_EQ(storage.NumberAt(1), *c.number);
    }
    EXPECT_EQ(sim.LiveAllocations(), 0);
    EXPECT_EQ(sim.FreeErrors(), 0);
}

int32_t Sorter(CallerStorage& s) {
    return Attribute_GetSorter(s.handle(), s.text(1), 0);
}
int32_t MfpOption(CallerStorage& s) {
    return Attribute_GetMFPOption(s.handle(), s.text(1), 0);
}
int32_t NumTrays(CallerStorage& s) {
    return Attribute_GetNumTrays(s.handle(), s.number(1));
}
int32_t TrayName(CallerStorage& s) {
    static const int32_t tray = 1;
    return Attribute_GetIndexedTrays(s.handle(), &tray, s.text(1), nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
}
int32_t Email(CallerStorage& s) {
    return Misc_GetEMail_Notification(s.handle(), s.number(1));
}

std::vector<ValueCase> ValueCases() {
    constexpr int32_t kNoValue = QUERY_RESULT_VALUE_NOT_FOUND;
    const std::string digits(1 << 20, '9');
    Entries thousand(999, std::string("NO"));
    thousand.emplace_back("yes");
    Entries second(1000, std::string("first"));
    second[1] = "second";
    return {
        {"FeatureNullValueArray",
         "vidPrinterFeatureSorter",
         std::nullopt,
         false,
         1,
         Sorter,
         kNoValue,
         {},
         {}},
        {"FeatureNullFirstValue",
         "vidPrinterFeatureSorter",
         Entries{std::nullopt},
         false,
         1,
         Sorter,
         kNoValue,
         {},
         {}},
        {"FeatureNullFlags",
         "vidPrinterFeatureSorter",
         Entries{"Yes"},
         true,
         1,
         Sorter,
         QUERY_RESULT_OK,
         "Yes",
         {}},
        // The first value is read whatever the count says.
        {"FeatureCountZero",
         "vidPrinterFeatureSorter",
         Entries{"Yes"},
         false,
         0,
         Sorter,
         QUERY_RESULT_OK,
         "Yes",
         {}},
        {"FeatureCountMinusOne",
         "vidPrinterFeatureSorter",
         Entries{"Yes"},
         false,
         -1,
         Sorter,
         QUERY_RESULT_OK,
         "Yes",
         {}},
        {"FeatureMebibyte",
         "vidPrinterFeatureSorter",
         Entries{kMebibyte},
         false,
         1,
         Sorter,
         QUERY_RESULT_OK,
         std::string(VEZAVODI_FEATURE_SIZE - 1, 'm'),
         {}},
        {"MfpNullSecond",
         "vidFinisherOptions",
         Entries{"A", std::nullopt},
         false,
         2,
         MfpOption,
         QUERY_RESULT_OK,
         "A",
         {}},
        {"MfpCountMinusOne",
         "vidFinisherOptions",
         Entries{"A", "B"},
         false,
         -1,
         MfpOption,
         QUERY_RESULT_OK,
         "A",
         {}},
        {"MfpThousandValues",
         "vidFinisherOptions",
         second,
         false,
         1000,
         MfpOption,
         QUERY_RESULT_OK,
         "second",
         {}},
        {"CountNullValueArray", "vidInputNumOfTrays", std::nullopt, false, 1, NumTrays, kNoValue, {}, 0},
        {"CountMebibyteOfDigits",
         "vidInputNumOfTrays",
         Entries{digits},
         false,
         1,
         NumTrays,
         QUERY_RESULT_OK,
         {},
         INT32_MAX},
        {"CountMebibyteOfLetters",
         "vidInputNumOfTrays",
         Entries{kMebibyte},
         false,
         1,
         NumTrays,
         QUERY_RESULT_OK,
         {},
         0},
        {"TrayNameMebibyte",
         "vidInput1Name",
         Entries{kMebibyte},
         false,
         1,
         TrayName,
         QUERY_RESULT_OK,
         std::string(VEZAVODI_NAME_SIZE - 1, 'm'),
         {},
         VEZAVODI_NAME_SIZE},
        // The e-mail query reads by count: the simulator holds every value it reports.
        {"EmailLastOfThousand", "MAIL_capable", thousand, false, 1000, Email, QUERY_RESULT_OK, {}, 1},
        {"EmailCountZero", "MAIL_capable", Entries{"YES"}, false, 0, Email, QUERY_RESULT_OK, {}, 0},
        {"EmailCountMinusOne", "MAIL_capable", Entries{"YES"}, false, -1, Email, QUERY_RESULT_OK, {}, 0},
        {"EmailNullFlags", "MAIL_capable", Entries{"YES"}, true, 1, Email, QUERY_RESULT_OK, {}, 0},
        {"EmailNullValueArray", "MAIL_capable", std::nullopt, false, 1, Email, QUERY_RESULT_OK, {}, 0},
        {"EmailMebibyte",
         "MAIL_capable",
         Entries{"YES" + kMebibyte},
         false,
         1,
         Email,
         QUERY_RESULT_OK,
         {},
         0},
    };
}

TEST_F(HostileValueTest, GivesTheDocumentedOrChosenResult) {
    for (const ValueCase& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        Restart();
        Connect();
        ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
        Check(c);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace vezavodi
