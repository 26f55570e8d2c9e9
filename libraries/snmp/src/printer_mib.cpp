#include "src/printer_mib.h"

#include <algorithm>

#include "src/mib_text.h"

namespace snmpbridge {
namespace {

// A binding of the walked table: where its index lies in its name, its
// column, and its place in the walk.
struct CellRef {
    const uint32_t* index;
    std::size_t indexSize;
    uint32_t column;
    std::size_t binding;
};

bool SameIndex(const CellRef& a, const CellRef& b) {
    return std::equal(a.index, a.index + a.indexSize, b.index, b.index + b.indexSize);
}

// Index order (arc by arc, a shorter index before the longer it starts),
// then column order, then walk order.
bool Before(const CellRef& a, const CellRef& b) {
    const std::size_t common = std::min(a.indexSize, b.indexSize);
    for (std::size_t i = 0; i < common; ++i) {
        if (a.index[i] != b.index[i]) return a.index[i] < b.index[i];
    }
    if (a.indexSize != b.indexSize) return a.indexSize < b.indexSize;
    if (a.column != b.column) return a.column < b.column;
    return a.binding < b.binding;
}

}  // namespace

TableRows TableRows::From(const snmp::Oid& entry, std::vector<snmp::VarBind> bindings) {
    std::vector<CellRef> cells;
    cells.reserve(bindings.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const snmp::Oid& name = bindings[i].name;
        if (!snmp::OidStartsWith(name, entry) || name.size() < entry.size() + 2) continue;
        cells.push_back(
            {name.data() + entry.size() + 1, name.size() - entry.size() - 1, name[entry.size()], i});
    }
    // A walk goes column by column; the table is kept row by row.
    std::sort(cells.begin(), cells.end(), Before);
    TableRows table;
    table.cells_.reserve(cells.size());
    table.arcs_.reserve(cells.size());
    const CellRef* rowStart = nullptr;  // a cell of the last row added
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellRef& cell = cells[i];
        const bool laterOfSameCell =
            i + 1 < cells.size() && cells[i + 1].column == cell.column && SameIndex(cells[i + 1], cell);
        if (laterOfSameCell) continue;
        if (rowStart == nullptr || !SameIndex(*rowStart, cell)) {
            table.AddRow(cell.index, cell.indexSize);
            rowStart = &cell;
        }
        table.AddCell(cell.column, std::move(bindings[cell.binding].value));
    }
    return table;
}

TableRows TableRows::OfDevice(uint32_t device) && {
    TableRows table;
    table.rows_.reserve(rows_.size());
    table.arcs_.reserve(arcs_.size());
    table.cells_.reserve(cells_.size());
    for (const Row& row : rows_) {
        if (row.arcCount < 2 || arcs_[row.firstArc] != device) continue;
        table.AddRow(arcs_.data() + row.firstArc + 1, row.arcCount - 1);
        for (std::size_t cell = row.firstCell; cell < row.firstCell + row.cellCount; ++cell)
            table.AddCell(cells_[cell].column, std::move(cells_[cell].value));
    }
    return table;
}

void TableRows::AddRow(const uint32_t* first, std::size_t count) {
    rows_.push_back({arcs_.size(), count, cells_.size(), 0});
    arcs_.insert(arcs_.end(), first, first + count);
}

void TableRows::AddCell(uint32_t column, snmp::Value&& value) {
    cells_.push_back({column, std::move(value)});
    ++rows_.back().cellCount;
}

TableRows::Index TableRows::IndexOf(std::size_t row) const {
    return {arcs_.data() + rows_[row].firstArc, rows_[row].arcCount};
}

const snmp::Value* TableRows::Find(std::size_t row, uint32_t column) const {
    if (row >= rows_.size()) return nullptr;
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(rows_[row].firstCell);
    const auto last = first + static_cast<std::ptrdiff_t>(rows_[row].cellCount);
    const auto found = std::lower_bound(
        first, last, column, [](const Cell& cell, uint32_t wanted) { return cell.column < wanted; });
    return found != last && found->column == column ? &found->value : nullptr;
}

std::optional<int64_t> TableRows::Integer(std::size_t row, uint32_t column) const {
    const snmp::Value* value = Find(row, column);
    if (value == nullptr) return std::nullopt;
    switch (value->type) {
        case snmp::ValueType::Integer:
        case snmp::ValueType::Counter32:
        case snmp::ValueType::Gauge32:
            return value->integer;
        default:
            return std::nullopt;
    }
}

std::string TableRows::Text(std::size_t row, uint32_t column) const {
    const snmp::Value* value = Find(row, column);
    if (value == nullptr || value->type != snmp::ValueType::OctetString) return "";
    return CleanText(value->bytes);
}

}  // namespace snmpbridge
