// Readings of a printer's tables that the attribute mapping
// (attribute_map.cpp) is made from. Levels and capacities are passed on as
// the printer gives them, the negative ones too (-1 other, -2 unknown, -3
// some remaining), each pair in one unit so that their ratio holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printer_mib.h"

namespace snmpbridge {

struct Tray {
    std::string name;  // prtInputName, else prtInputDescription, else "Tray <n>"
    int32_t level = 0;
    int32_t maxCapacity = 0;
    std::string mediaName;
    std::string mediaType;
};
// The rows of prtInputTable in index order.
std::vector<Tray> TraysOf(const PrinterTables& tables);

struct Colorant {
    std::string value;             // prtMarkerColorantValue ("cyan", ...)
    std::optional<int32_t> level;  // of its supply, when a supply holds it
    std::optional<int32_t> maxCapacity;
};
// The rows of prtMarkerColorantTable in index order. A colorant's level and
// capacity come from the first prtMarkerSuppliesTable entry of class
// supplyThatIsConsumed whose colorant index is the colorant's (waste
// receptacles, fusers and other supplies hold no colorant); a supply counted
// in percent has the capacity 100.
std::vector<Colorant> ColorantsOf(const PrinterTables& tables);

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
