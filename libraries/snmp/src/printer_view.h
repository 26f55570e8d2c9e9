// Readings of a printer's tables that the attribute mapping
// (attribute_map.cpp) is made from. Levels and capacities are passed on as
// the printer gives them, the negative ones too (-1 other, -2 unknown, -3
// some remaining), each pair in one unit so that their ratio holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/printer_mib.h"

namespace snmpbridge {

struct Tray {
    std::string name;  // prtInputName, else prtInputDescription, else "Tray <n>"
    int32_t level = 0;
    int32_t maxCapacity = 0;
    std::string mediaName;
    std::string mediaType;
    bool cassette = true;  // false: a manual feed slot or auto-select (input_kinds.h)
};
// The rows of prtInputTable in index order (gaps in the indexes closed).
std::vector<Tray> TraysOf(const PrinterTables& tables);

struct Colorant {
    std::string value;             // prtMarkerColorantValue ("cyan", ...)
    std::optional<int32_t> level;  // of its supplies, when supplies hold it
    std::optional<int32_t> maxCapacity;
};
// The printer's colorants, in index order:
// - the rows of prtMarkerColorantTable, each with its supplies: the entries
//   of prtMarkerSuppliesTable of class supplyThatIsConsumed whose colorant
//   index is the colorant's; for a colorant that none links to, the supplies
//   holding colorant (supply_colorants.h) without a colorant index whose
//   description names the colorant's colour;
// - without a colorant table, the supplies holding colorant, one colorant
//   per colour their descriptions name (else per description), in the order
//   of their first supply.
// A colour with several supplies has their sum (CombinedLevel).
std::vector<Colorant> ColorantsOf(const PrinterTables& tables);

// The level and capacity of one supply as the printer gives it; a supply
// counted in percent has the capacity 100.
struct SupplyLevel {
    std::optional<int32_t> level;
    std::optional<int32_t> maxCapacity;
    std::optional<int64_t> unit;
};
// Several supplies of one colour (two black toner bottles) as one: when all
// are in one unit with a known level (0 or more) and capacity (above 0),
// levels and capacities are summed (in percent: the levels' mean of 100);
// otherwise the first supply's in index order stands for them all.
SupplyLevel CombinedLevel(const std::vector<SupplyLevel>& supplies);

// A printer's tables with their trays and colorants, read once when an
// attribute session opens: every key is answered from them.
struct PrinterReadings {
    PrinterTables tables;
    std::vector<Tray> trays;
    std::vector<Colorant> colorants;
};
PrinterReadings ReadingsOf(PrinterTables tables);

// Whether any prtOutputTable row delivers face down.
bool HasFaceDownOutput(const PrinterTables& tables);
// Whether any prtMediaPathTable row is a duplex path (long or short edge).
bool HasDuplexPath(const PrinterTables& tables);

// The finishing words of the finDeviceTable's device types, in the
// vocabulary's order (Staple, Punch, Fold, Trim, Bind, Cover), each once.
std::vector<std::string> FinishingsOf(const PrinterTables& tables);
// "Stapler" when the first finishing device is a stitcher, else "Finisher".
std::string FinisherTypeOf(const PrinterTables& tables);

}  // namespace snmpbridge
