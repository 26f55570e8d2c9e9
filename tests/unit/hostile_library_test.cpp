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

}  // namespace
}  // namespace vezavodi
