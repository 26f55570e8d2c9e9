// The printer shapes (shapes/*.model) through the library's entry points,
// linked in, against the tests' own agent on loopback: one row per shape,
// each with the keys that shape is about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connected_printer.h"
#include "corvane/attribute_keys.h"
#include "corvane/result_codes.h"
#include "udp_loopback.h"

namespace keys = corvane::keys;
using snmpbridge::testing::Connected;
using snmpbridge::testing::LoadModel;
using snmpbridge::testing::TableAgent;

namespace {

// One key and the full list of values expected for it. The list is compared as a whole, so an
// extra or missing value fails as well.
struct KeyCase {
    std::string key;
    std::vector<std::string> values;  // "code N" for a failure
};

// `model` is the file name without folder or extension; the test adds both. The keys are just
// those the shape is about, not everything the printer answers.
struct Shape {
    const char* model;
    std::vector<KeyCase> keys;
};

// Indexes start at 1, as the rows below use them.
std::string Key(const char* format, int index) {
    return keys::IndexedKey(format, index);
}

// A colorant's name, level and capacity.
std::vector<KeyCase> ColorantCases(int index, const char* name, const char* level, const char* capacity) {
    // The three rows share one index, so a level attached to the wrong colorant shows up. Numbers
    // are text here, and negative levels such as "-3" and "-1" are expected to come through
    // unchanged.
    return {{Key(keys::kColorantValue, index), {name}},
            {Key(keys::kSupplyLevel, index), {level}},
            {Key(keys::kSupplyMaxCapacity, index), {capacity}}};
}

// Flattens groups of rows into one list in the order given, so a shape can mix single rows with
// the groups from ColorantCases.
std::vector<KeyCase> Joined(std::vector<std::vector<KeyCase>> parts) {
    std::vector<KeyCase> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<Shape>& Shapes() {
    // Counts are checked together with their edges where that matters: "no-colorant-table" reports
    // 5 colorants, so index 6 must answer "code -18", and "input-gaps" reports 3 trays, so index 4
    // must fail the same way. In "no-input-table" the tray count itself fails, which is different
    // from a count of zero. Expected texts are UTF-8: the Latin-1 é, one byte E9, is expected as
    // C3 A9. A \x escape takes in all hex digits that follow it, so the letter after one must not
    // be a to f unless the literal is split.
    static const std::vector<Shape> shapes = {
        {"no-colorant-table",
         Joined({{{keys::kNumOfColorants, {"5"}}},  // waste box, drum, developer and fuser left out
                 ColorantCases(1, "cyan", "80", "100"),
                 ColorantCases(2, "magenta", "3000", "6000"),
                 ColorantCases(3, "yellow", "-3", "100"),
                 ColorantCases(4, "black", "15", "100"),
                 ColorantCases(5, "clear", "-1", "100"),
                 {{Key(keys::kColorantValue, 6), {"code -18"}}, {keys::kLowerTray, {"No"}}}})},
        {"two-supplies-one-colour", Joined({{{keys::kNumOfColorants, {"1"}}},
                                            ColorantCases(1, "black", "8000", "20000"),
                                            {{keys::kLowerTray, {"Yes"}}}})},
        {"colorant-table-without-links", Joined({{{keys::kNumOfColorants, {"4"}}},
                                                 ColorantCases(1, "cyan", "60", "100"),
                                                 ColorantCases(2, "magenta", "50", "100"),
                                                 ColorantCases(3, "yellow", "40", "100"),
                                                 ColorantCases(4, "black", "30", "100")})},
        {"no-input-table", Joined({{{keys::kNumOfTrays, {"code -18"}},
                                    {Key(keys::kTrayName, 1), {"code -18"}},
                                    {keys::kLowerTray, {"code -18"}},
                                    {keys::kNumOfColorants, {"1"}},
                                    {keys::kSorter, {"No"}},
                                    {keys::kDuplex, {"No"}}},
                                   ColorantCases(1, "black", "45", "100")})},
        {"pseudo-inputs",
         {{keys::kNumOfTrays, {"5"}},
          {Key(keys::kTrayName, 1), {"AUTO"}},
          {Key(keys::kTrayName, 5), {"Bypass Tray"}},
          {keys::kLowerTray, {"No"}}}},
        {"input-gaps",
         {{keys::kNumOfTrays, {"3"}},
          {Key(keys::kTrayName, 3), {"Large Capacity Tray"}},
          {Key(keys::kTrayCurrentLevel, 3), {"1500"}},
          {Key(keys::kMediaName, 2), {"A3"}},
          {Key(keys::kTrayName, 4), {"code -18"}},
          {keys::kLowerTray, {"Yes"}}}},
        {"input-gaps-31",
         {{keys::kNumOfTrays, {"6"}},
          {Key(keys::kTrayName, 5), {"Tray 5"}},
          {Key(keys::kTrayName, 6), {"Manual Feed"}},
          {Key(keys::kTrayMaxCapacity, 6), {"100"}},
          {keys::kLowerTray, {"Yes"}}}},
        {"agent-strings",
         {{Key(keys::kTrayName, 1), {"Tray 1"}},                                  // trailing NULs
          {Key(keys::kMediaName, 1), {"Letter"}},                                 // hex-encoded
          {Key(keys::kTrayName, 2), {"Magasin 2 (\xC3\xA9tiquettes)"}},           // Latin-1
          {Key(keys::kTrayName, 3), {"Kassette 3 f\xC3\xBCr Umschl\xC3\xA4ge"}},  // UTF-8
          {Key(keys::kTrayName, 4), {"Large Capacity Feeder"}},                   // wrapped
          {Key(keys::kMediaName, 4), {"A4"}},
          {Key(keys::kColorantValue, 1), {"\xE9\xBB\x91\xE8\x89\xB2\xE7\xA2\xB3\xE7\xB2\x89"}},
          {Key(keys::kColorantValue, 2), {"cyan"}},
          {Key(keys::kColorantValue, 3), {"magenta"}},
          {Key(keys::kColorantValue, 4), {"Toner jaune \xC3\xA0 haut rendement"}}}},
    };
    return shapes;
}

// Each shape gets its own agent and its own connection, so no state carries over from one row to
// the next.
TEST(SnmpPrinterShapes, EachShapeAnswersItsKeys) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.model);
        // The agent has to exist before the printer, which needs its port for the address. Being
        // declared first, it is also destroyed last, after the connection that uses it.
        TableAgent agent(LoadModel(std::string(SNMP_SHAPES_DIR) + "/" + shape.model + ".model"));
        Connected printer("snmp://127.0.0.1:" + std::to_string(agent.Port()));
        // Without an open connection the keys mean nothing, so this ends the test, later shapes
        // included. A wrong key below is reported and the loop goes on.
        ASSERT_EQ(printer.opened, corvane::kOk);
        for (const KeyCase& c : shape.keys) EXPECT_EQ(printer.Values(c.key), c.values) << c.key;
    }
}

}  // namespace
