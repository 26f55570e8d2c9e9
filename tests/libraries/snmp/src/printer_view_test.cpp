// The readings of a printer's tables, from tables built here: agent texts
// cleaned, the colour of a supply's description, which inputs are
// cassettes, and the supplies that make a colorant.
#include "src/printer_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/input_kinds.h"
#include "src/mib_text.h"
#include "src/supply_colorants.h"

namespace snmpbridge {
namespace {

TEST(SnmpAgentTexts, CleanedToOneLineOfUtf8) {
    struct Case {
        std::string octets;
        std::string text;
    };
    const Case cases[] = {
        {"Tray 1", "Tray 1"},
        {std::string("Tray 1\0\0\0", 9), "Tray 1"},
        {std::string("A4\0junk", 7), "A4"},
        {"  Large Capacity\r\n  Feeder\t", "Large Capacity Feeder"},
        {"54 6F 6E 65 72", "Toner"},
        {"546F6E657220", "Toner"},
        {"0x43 79 61 6E 00 00", "Cyan"},
        {"2000", "2000"},                                          // a number, not hex text
        {"CAFE", "CAFE"},                                          // hex digits, but no text
        {"41", "41"},                                              // one byte is no text
        {"4G 6F", "4G 6F"},                                        // not hex
        {"Caf\xE9", "Caf\xC3\xA9"},                                // Latin-1
        {"\x80 5", "\xE2\x82\xAC 5"},                              // Windows-1252
        {"\xE9\xBB\x91\xE8\x89\xB2", "\xE9\xBB\x91\xE8\x89\xB2"},  // UTF-8 stays
        {"", ""},
        {std::string("\0\0", 2), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanText(c.octets), c.text) << c.octets;
}

TEST(SnmpSupplies, ColourNamedByTheDescription) {
    struct Case {
        const char* description;
        std::optional<std::string> colour;
    };
    const Case cases[] = {
        {"Cyan Toner", "cyan"},
        {"Toner (Magenta)", "magenta"},
        {"Black Toner, PN 0123456;SN 7788", "black"},
        {"Black Cartridge 0123A", "black"},
        {"YELLOW INK", "yellow"},
        {"Light Cyan Ink", "light cyan"},
        {"Photo Black Ink Cartridge", "photo black"},
        {"Grey ink", "gray"},
        {"Black and Photo Black", std::nullopt},  // two colours
        {"Cyan/Magenta/Yellow", std::nullopt},
        {"Tri-color Cartridge", std::nullopt},
        {"Blackberry", std::nullopt},  // words, not parts of words
        {"\xE9\xBB\x91\xE8\x89\xB2\xE7\xA2\xB3\xE7\xB2\x89", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ColourNamedBy(c.description), c.colour) << c.description;
}

TEST(SnmpSupplies, TypesThatHoldColorant) {
    // toner, ink, inkCartridge, inkRibbon, solidWax, ribbonWax, tonerCartridge
    for (int64_t type : {3, 5, 6, 7, 12, 13, 21}) EXPECT_TRUE(HoldsColorant(type)) << type;
    // other, unknown, wasteToner, wasteInk, opc, developer, fuserOil, wasteWax,
    // fuser, transferUnit, staples
    for (int64_t type : {1, 2, 4, 8, 9, 10, 11, 14, 15, 20, 32}) EXPECT_FALSE(HoldsColorant(type)) << type;
}

TEST(SnmpInputs, ManualFeedAndAutoSelectAreNoCassettes) {
    struct Case {
        std::optional<int64_t> type;
        const char* name;
        const char* description;
        bool pseudo;
    };
    const Case cases[] = {
        {5, "Tray 2", "", true},  // sheetFeedManual, whatever its name
        {1, "MANUAL TRAY", "", true},
        {std::nullopt, "Bypass Tray", "", true},
        {2, "By-pass", "", true},
        {1, "AUTO", "", true},
        {std::nullopt, "Auto Select", "", true},
        {1, "", "MP Tray", true},
        {1, "Multi-Purpose Tray", "", true},
        {1, "Tray 1", "", false},
        {std::nullopt, "Tray 2", "Cassette", false},
        {4, "Auto Tray", "", false},  // typed as a tray: a tray
        {3, "Manual", "", false},
        {1, "Automaton", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPseudoInput(c.type, c.name, c.description), c.pseudo) << c.name;
}

TEST(SnmpSupplies, SeveralSuppliesOfOneColourCombine) {
    constexpr int64_t kPercent = 19, kImpressions = 7;
    struct Case {
        const char* what;
        std::vector<SupplyLevel> supplies;
        std::optional<int32_t> level, capacity;
    };
    const Case cases[] = {
        {"one", {{600, 1000, kImpressions}}, 600, 1000},
        {"summed", {{600, 1000, kImpressions}, {200, 1000, kImpressions}}, 800, 2000},
        {"percent: the mean", {{70, 100, kPercent}, {30, 100, kPercent}}, 50, 100},
        {"one unknown: the first", {{600, 1000, kImpressions}, {-2, 1000, kImpressions}}, 600, 1000},
        {"some remaining first", {{-3, 1000, kImpressions}, {200, 1000, kImpressions}}, -3, 1000},
        {"two units: the first", {{60, 100, kPercent}, {200, 1000, kImpressions}}, 60, 100},
        {"unknown capacity: the first", {{600, -2, kImpressions}, {200, 1000, kImpressions}}, 600, -2},
        {"no level: the first",
         {{std::nullopt, 1000, kImpressions}, {200, 1000, kImpressions}},
         std::nullopt,
         1000},
        {"none", {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const SupplyLevel combined = CombinedLevel(c.supplies);
        EXPECT_EQ(combined.level, c.level) << c.what;
        EXPECT_EQ(combined.maxCapacity, c.capacity) << c.what;
    }
}

// Tables of device 1 built from (column, index, value) cells.
struct Cell {
    uint32_t column;
    uint32_t index;
    snmp::Value value;
};
TableRows Rows(const snmp::Oid& entry, const std::vector<Cell>& cells) {
    std::vector<snmp::VarBind> bindings;
    for (const Cell& cell : cells) {
        snmp::Oid name = entry;
        name.insert(name.end(), {cell.column, 1, cell.index});
        bindings.push_back({name, cell.value});
    }
    return TableRows::From(entry, bindings).OfDevice(1);
}

snmp::Value Int(int32_t number) {
    return snmp::Value::Int(number);
}

// A consumed toner supply in impressions, linked to `colorant` (0: none).
std::vector<Cell> Toner(uint32_t index, int32_t colorant, const char* description, int32_t level) {
    namespace s = mib::supplies;
    std::vector<Cell> cells = {{s::kClass, index, Int(3)},
                               {s::kType, index, Int(3)},
                               {s::kDescription, index, snmp::Value::Text(description)},
                               {s::kUnit, index, Int(7)},
                               {s::kMaxCapacity, index, Int(1000)},
                               {s::kLevel, index, Int(level)}};
    if (colorant != 0) cells.push_back({s::kColorantIndex, index, Int(colorant)});
    return cells;
}

std::vector<Cell> Joined(std::vector<std::vector<Cell>> parts) {
    std::vector<Cell> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A walk comes column by column; the table is read row by row, its indexes
// compared arc by arc (1.2 before 1.10), the other devices' rows and
// bindings outside the table or without index left out.
TEST(SnmpTables, WalkedColumnsBecomeRowsInIndexOrder) {
    const snmp::Oid& entry = mib::kPrtInputEntry;
    const auto name = [&](std::vector<uint32_t> after) {
        snmp::Oid oid = entry;
        oid.insert(oid.end(), after.begin(), after.end());
        return oid;
    };
    const std::vector<snmp::VarBind> walk = {
        {name({2, 1, 10}), Int(1)},  {name({2, 1, 2}), Int(2)},  {name({2, 2, 1}), Int(3)},
        {name({9, 1, 10}), Int(10)}, {name({9, 1, 2}), Int(20)}, {name({13, 1, 2}), snmp::Value::Text("B")},
        {name({9, 1, 2}), Int(21)},  {name({9}), Int(99)},       {mib::kPrtOutputEntry, Int(98)},
        {name({2, 7}), Int(97)},     {name({2, 1, 10}), Int(4)},
    };
    const TableRows table = TableRows::From(entry, walk).OfDevice(1);
    ASSERT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.IndexOf(0).size, 1u);
    EXPECT_EQ(table.IndexOf(0).front(), 2u);
    EXPECT_EQ(table.IndexOf(1).back(), 10u);
    EXPECT_EQ(table.Integer(0, 2), 2);
    EXPECT_EQ(table.Integer(0, 9), 21);  // the later binding of a cell stands (also a row's first)
    EXPECT_EQ(table.Text(0, 13), "B");
    EXPECT_EQ(table.Integer(1, 2), 4);
    EXPECT_EQ(table.Integer(1, 9), 10);
    EXPECT_EQ(table.Integer(1, 13), std::nullopt);
    EXPECT_EQ(table.Text(1, 13), "");
    EXPECT_EQ(table.Find(2, 2), nullptr);

    const TableRows all = TableRows::From(entry, walk);
    ASSERT_EQ(all.Size(), 4u);  // 1.2, 1.10, 2.1 and the index 7 of no device
    EXPECT_EQ(all.IndexOf(2).front(), 2u);
    EXPECT_EQ(all.Integer(2, 2), 3);
    EXPECT_EQ(all.IndexOf(3).size, 1u);
}

TEST(SnmpColorants, LinkedSuppliesComeFirstThenTheColourName) {
    PrinterTables tables;
    tables.colorants =
        Rows(mib::kPrtMarkerColorantEntry, {{mib::colorant::kValue, 1, snmp::Value::Text("black")},
                                            {mib::colorant::kValue, 2, snmp::Value::Text("cyan")},
                                            {mib::colorant::kValue, 3, snmp::Value::Text("red")}});
    // Black has two linked bottles (and an unlinked "Black Toner" that is
    // not counted); cyan has no linked supply and is found by its colour;
    // red has none.
    tables.supplies = Rows(mib::kPrtMarkerSuppliesEntry,
                           Joined({Toner(1, 1, "Toner Bottle A", 600), Toner(2, 1, "Toner Bottle B", 100),
                                   Toner(3, 0, "Black Toner", 999), Toner(4, 0, "Cyan Toner", 300)}));
    const auto colorants = ColorantsOf(tables);
    ASSERT_EQ(colorants.size(), 3u);
    EXPECT_EQ(colorants[0].value, "black");
    EXPECT_EQ(colorants[0].level, 700);
    EXPECT_EQ(colorants[0].maxCapacity, 2000);
    EXPECT_EQ(colorants[1].value, "cyan");
    EXPECT_EQ(colorants[1].level, 300);
    EXPECT_EQ(colorants[2].value, "red");
    EXPECT_EQ(colorants[2].level, std::nullopt);
}

TEST(SnmpColorants, WithoutAColorantTableOnePerColourInSupplyOrder) {
    PrinterTables tables;
    namespace s = mib::supplies;
    tables.supplies =
        Rows(mib::kPrtMarkerSuppliesEntry, Joined({Toner(40, 0, "Toner (Magenta)", 500),
                                                   Toner(41, 0, "Black Toner 1", 100),
                                                   Toner(42, 0, "Black Toner 2", 200),
                                                   Toner(43, 0, "Special Toner", 50),
                                                   Toner(44, 0, "", 10),
                                                   // A waste receptacle of toner type holds none.
                                                   {{s::kClass, 45, Int(4)}, {s::kType, 45, Int(3)}}}));
    const auto colorants = ColorantsOf(tables);
    ASSERT_EQ(colorants.size(), 4u);
    EXPECT_EQ(colorants[0].value, "magenta");
    EXPECT_EQ(colorants[1].value, "black");
    EXPECT_EQ(colorants[1].level, 300);
    EXPECT_EQ(colorants[2].value, "Special Toner");
    EXPECT_EQ(colorants[3].value, "Colorant 4");
}

}  // namespace
}  // namespace snmpbridge
