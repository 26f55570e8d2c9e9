// The printer shapes (shapes/NAME.model, each served by snmpd: the
// snmp_shapes fixture) through VEZAVODI's exports and the built library,
// bound through a PPD, one row per shape: what the DLL reads is what
// shapes/NAME.json expects (the same file vezavodi-query's report is
// compared with). Trays, colorants or the lower tray that the file has as
// null are not reported: they answer KEY_NOT_FOUND.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "simulator_folder.h"
#include "vezavodi.h"

namespace vezavodi::test {
namespace {

using nlohmann::json;

// The literal is above the int32 maximum and therefore unsigned. The cast turns it into
// -1879048174, the form in which the int32 results are compared.
constexpr int32_t kKeyNotFound = static_cast<int32_t>(0x90000012);

// Splits the comma-separated build setting: "a,b" gives "a" and "b". Spaces are not trimmed, so
// they would become part of the file names.
std::vector<std::string> ShapeNames() {
    std::vector<std::string> names;
    std::istringstream list(SNMP_SHAPES);
    std::string name;
    while (std::getline(list, name, ',')) names.push_back(name);
    return names;
}

// Reads the NAME=value lines that the fixture leaves for a shape. A missing file gives an empty
// map rather than an error, and the test recognises a fixture that did not run by the absent
// SNMP_AGENT.
std::map<std::string, std::string> AgentEnvironment(const std::string& shape) {
    std::map<std::string, std::string> values;
    std::ifstream file(std::string(SNMP_SHAPE_STATES) + "/" + shape + "/agent.env");
    std::string line;
    while (std::getline(file, line)) {
        // Splits at the first '=', so a value may contain others. Lines without one are ignored.
        const auto equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// A missing or malformed file makes parse throw, which GoogleTest reports as a failure of the
// test.
json Expected(const std::string& shape) {
    std::ifstream file(std::string(SNMP_SHAPES_DIR) + "/" + shape + ".json");
    return json::parse(file);
}

// Stops at the first NUL. The callers zero their buffers, so one the call left untouched reads as
// empty text.
template <std::size_t N>
std::string Text(const std::array<char, N>& buffer) {
    return std::string(buffer.data());
}

// Each member `expected` has is the one read.
void ExpectMembers(const json& expected, const json& read) {
    // Compares in one direction: members that were read but are not in the file go unchecked,
    // while a member of the file that was not read makes `at` throw.
    for (const auto& [member, value] : expected.items()) EXPECT_EQ(read.at(member), value) << member;
}

// Null in the file means that the count itself must answer kKeyNotFound. An empty array is a
// different case: the count must succeed and be 0.
void ExpectTrays(VEZAVODI_HANDLE* handle, const json& expected) {
    int32_t count = -1;
    if (expected.at("trays").is_null()) {
        EXPECT_EQ(Attribute_GetNumTrays(handle, &count), kKeyNotFound);
        return;
    }
    ASSERT_EQ(Attribute_GetNumTrays(handle, &count), QUERY_RESULT_OK);
    // Stops here on a mismatch, so the loop cannot index past the end of the expected array.
    ASSERT_EQ(static_cast<std::size_t>(count), expected.at("trays").size());
    // The exports count from 1 and the JSON array from 0, hence `index - 1` below. The index is
    // passed by address, so the loop relies on the call leaving it unchanged.
    for (int32_t index = 1; index <= count; ++index) {
        std::array<char, VEZAVODI_NAME_SIZE> name{}, mediaType{}, mediaName{};
        std::array<char, VEZAVODI_PAGE_SIZE_SIZE> pageSize{};
        int32_t level = 0, capacity = 0;
        ASSERT_EQ(Attribute_GetIndexedTrays(handle, &index, name.data(), &level, &capacity, pageSize.data(),
                                            mediaType.data(), mediaName.data()),
                  QUERY_RESULT_OK);
        SCOPED_TRACE("tray " + std::to_string(index));
        // Page size and media type are fetched because the call takes buffers for them, but they
        // are not compared.
        ExpectMembers(expected.at("trays")[index - 1], {{"name", Text(name)},
                                                        {"currentLevel", level},
                                                        {"maxCapacity", capacity},
                                                        {"mediaName", Text(mediaName)}});
    }
}

// Follows the same rules as ExpectTrays: null means no count at all, otherwise the size must match
// before the entries are read.
void ExpectColorants(VEZAVODI_HANDLE* handle, const json& expected) {
    int32_t count = -1;
    if (expected.at("colorants").is_null()) {
        EXPECT_EQ(Attribute_GetNumColors(handle, &count), kKeyNotFound);
        return;
    }
    ASSERT_EQ(Attribute_GetNumColors(handle, &count), QUERY_RESULT_OK);
    ASSERT_EQ(static_cast<std::size_t>(count), expected.at("colorants").size());
    for (int32_t index = 1; index <= count; ++index) {
        std::array<char, VEZAVODI_NAME_SIZE> name{};
        int32_t level = 0, capacity = 0;
        ASSERT_EQ(Attribute_GetIndexedColors(handle, &index, name.data(), &level, &capacity),
                  QUERY_RESULT_OK);
        SCOPED_TRACE("colorant " + std::to_string(index));
        ExpectMembers(expected.at("colorants")[index - 1],
                      {{"name", Text(name)}, {"level", level}, {"maxCapacity", capacity}});
    }
}

// The feature is a text value, so a printer without a lower tray still answers successfully;
// kKeyNotFound is kept for null.
void ExpectLowerTray(VEZAVODI_HANDLE* handle, const json& expected) {
    std::array<char, VEZAVODI_FEATURE_SIZE> value{};
    if (expected.at("features").at("lowerTray").is_null()) {
        EXPECT_EQ(Attribute_GetLowerTray(handle, value.data(), 0), kKeyNotFound);
        return;
    }
    ASSERT_EQ(Attribute_GetLowerTray(handle, value.data(), 0), QUERY_RESULT_OK);
    EXPECT_EQ(Text(value), expected.at("features").at("lowerTray"));
}

// The folder and its PPD are shared by all shapes, while each shape gets its own handle and
// session.
TEST(SnmpShapesThroughTheDll, EachShapeReadsAsExpected) {
    SimulatorFolder folder("SNMP", SNMPBRIDGE_LIBRARY_NAME);
    for (const std::string& shape : ShapeNames()) {
        SCOPED_TRACE(shape);
        const auto environment = AgentEnvironment(shape);
        const auto state = environment.find("SNMP_AGENT");
        // An absent entry means the fixture never ran, which is a failure. A state other than
        // "running" is a skip, with the state as the reason, and it leaves the whole test, not
        // just this shape.
        ASSERT_NE(state, environment.end()) << "the snmp_shapes fixture did not run";
        if (state->second != "running") GTEST_SKIP() << "snmpd " << state->second;
        const json expected = Expected(shape);

        // Initialize fills the handle, and the later calls take its address. Connecting comes
        // before opening the session, and the session must be open before attributes are read.
        VEZAVODI_HANDLE handle = nullptr;
        ASSERT_EQ(VezAvodi_Initialize(&handle, folder.ppdPath().c_str()), QUERY_RESULT_OK);
        ASSERT_EQ(VezAvodi_Connect(
                      &handle, ("snmp://public@127.0.0.1:" + environment.at("SNMP_PORT")).c_str(), nullptr),
                  QUERY_RESULT_OK);
        ASSERT_EQ(Attribute_OpenSession(&handle, nullptr, nullptr), QUERY_RESULT_OK);
        // A fatal failure inside one of these helpers returns from that helper alone, so the other
        // checks, the close and the terminate still run.
        ExpectTrays(&handle, expected);
        ExpectColorants(&handle, expected);
        ExpectLowerTray(&handle, expected);
        EXPECT_EQ(Attribute_CloseSession(&handle), QUERY_RESULT_OK);
        EXPECT_EQ(VezAvodi_Terminate(&handle), QUERY_RESULT_OK);
    }
}

}  // namespace
}  // namespace vezavodi::test
