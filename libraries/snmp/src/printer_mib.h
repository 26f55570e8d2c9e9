// The objects of the Printer MIB (RFC 3805), the Finisher MIB (RFC 3806) and
// the HOST-RESOURCES device table that the library reads, and the rows of a
// printer's tables as walked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ber/snmp_message.h"

namespace snmpbridge {

namespace mib {
using snmp::Oid;
// Table entries: a walk of one covers the whole table.
inline const Oid kHrDeviceEntry = {1, 3, 6, 1, 2, 1, 25, 3, 2, 1};
inline const Oid kHrDevicePrinter = {1, 3, 6, 1, 2, 1, 25, 3, 1, 5};  // hrDeviceType of a printer
inline const Oid kPrtInputEntry = {1, 3, 6, 1, 2, 1, 43, 8, 2, 1};
inline const Oid kPrtOutputEntry = {1, 3, 6, 1, 2, 1, 43, 9, 2, 1};
inline const Oid kPrtMarkerSuppliesEntry = {1, 3, 6, 1, 2, 1, 43, 11, 1, 1};
inline const Oid kPrtMarkerColorantEntry = {1, 3, 6, 1, 2, 1, 43, 12, 1, 1};
inline const Oid kPrtMediaPathEntry = {1, 3, 6, 1, 2, 1, 43, 13, 4, 1};
inline const Oid kFinDeviceEntry = {1, 3, 6, 1, 2, 1, 43, 30, 1, 1};

// Columns.
namespace hrDevice {
inline constexpr uint32_t kType = 2, kDescr = 3;
}
namespace input {
inline constexpr uint32_t kType = 2, kMaxCapacity = 9, kCurrentLevel = 10, kMediaName = 12, kName = 13,
                          kDescription = 18, kMediaType = 21;
}
namespace output {
inline constexpr uint32_t kPageDeliveryOrientation = 20;
inline constexpr int64_t kFaceDown = 4;
}  // namespace output
namespace supplies {
inline constexpr uint32_t kColorantIndex = 3, kClass = 4, kType = 5, kDescription = 6, kUnit = 7,
                          kMaxCapacity = 8, kLevel = 9;
inline constexpr int64_t kConsumed = 3;  // prtMarkerSuppliesClass supplyThatIsConsumed
inline constexpr int64_t kFilled = 4;    // prtMarkerSuppliesClass receptacleThatIsFilled
inline constexpr int64_t kPercent = 19;  // prtMarkerSuppliesSupplyUnit percent
}  // namespace supplies
namespace colorant {
inline constexpr uint32_t kValue = 4;
}
namespace mediaPath {
inline constexpr uint32_t kType = 9;
inline constexpr int64_t kLongEdgeDuplex = 3, kShortEdgeDuplex = 4;
}  // namespace mediaPath
namespace finisher {
inline constexpr uint32_t kType = 2;
}
}  // namespace mib

// One table as walked, decoded once into flat arrays: its rows in index
// order (the arcs after the column, compared arc by arc), each with its cells
// in column order. Rows are named by their position, 0 to Size() - 1.
class TableRows {
public:
    // A row's index: its arcs, at least one.
    struct Index {
        const uint32_t* arcs = nullptr;
        std::size_t size = 0;
        uint32_t front() const { return arcs[0]; }
        uint32_t back() const { return arcs[size - 1]; }
    };

    // The rows of `entry`'s walk (their values moved out of `bindings`);
    // bindings outside it, or without column and index, are left out, and
    // of two bindings of one cell the later stands.
    static TableRows From(const snmp::Oid& entry, std::vector<snmp::VarBind> bindings);
    // Only the rows whose first index arc is `device` (the hrDeviceIndex
    // the Printer and Finisher MIB tables are indexed by), that arc removed.
    TableRows OfDevice(uint32_t device) &&;

    std::size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    Index IndexOf(std::size_t row) const;
    // The value of a cell; nullptr when the row has no such column.
    const snmp::Value* Find(std::size_t row, uint32_t column) const;
    std::optional<int64_t> Integer(std::size_t row, uint32_t column) const;
    // The column's octet string cleaned (mib_text.h: CleanText); empty when absent.
    std::string Text(std::size_t row, uint32_t column) const;

private:
    struct Row {
        std::size_t firstArc = 0;  // in arcs_
        std::size_t arcCount = 0;
        std::size_t firstCell = 0;  // in cells_
        std::size_t cellCount = 0;
    };
    struct Cell {
        uint32_t column = 0;
        snmp::Value value;
    };
    // Starts a row with `arcs` (from `first`, `count` of them); its cells follow.
    void AddRow(const uint32_t* first, std::size_t count);
    void AddCell(uint32_t column, snmp::Value&& value);

    std::vector<uint32_t> arcs_;  // every row's index, row after row
    std::vector<Row> rows_;
    std::vector<Cell> cells_;  // every row's cells, row after row
};

// What an attribute session reads: every table of one printer.
struct PrinterTables {
    TableRows inputs;
    TableRows outputs;
    TableRows supplies;
    TableRows colorants;
    TableRows mediaPaths;
    TableRows finishers;
};

}  // namespace snmpbridge
