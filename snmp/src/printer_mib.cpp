/*
 * Sorts a flat list of SNMP bindings into rows by index and column, then answers typed lookups of
 * single cells. From builds the table, and OfDevice narrows it to one device and drops the device
 * number from each index. Lookups on a narrowed table must leave that number out too.
 */
#include "printer_mib.h"

#include "mib_text.h"

namespace snmpbridge {

TableRows TableRows::From(const snmp::Oid& entry, const std::vector<snmp::VarBind>& bindings) {
    TableRows table;
    for (const snmp::VarBind& binding : bindings) {
        // The two extra parts are the column and at least one index part, so the read of the
        // column below stays in bounds.
        if (!snmp::OidStartsWith(binding.name, entry) || binding.name.size() < entry.size() + 2) continue;
        const uint32_t column = binding.name[entry.size()];
        const snmp::Oid index(binding.name.begin() + static_cast<std::ptrdiff_t>(entry.size()) + 1,
                              binding.name.end());
        // A repeated name overwrites the earlier value.
        table.rows[index][column] = binding.value;
    }
    return table;
}

TableRows TableRows::OfDevice(uint32_t device) const {
    TableRows table;
    for (const auto& [index, columns] : rows) {
        // For device 1, index {1, 3} becomes {3}; a bare {1} is skipped, as nothing would remain.
        if (index.size() < 2 || index.front() != device) continue;
        table.rows.emplace(snmp::Oid(index.begin() + 1, index.end()), columns);
    }
    return table;
}

std::optional<int64_t> TableRows::Integer(const snmp::Oid& row, uint32_t column) const {
    const auto found = rows.find(row);
    if (found == rows.end()) return std::nullopt;
    const auto value = found->second.find(column);
    if (value == found->second.end()) return std::nullopt;
    switch (value->second.type) {
        case snmp::ValueType::Integer:
        case snmp::ValueType::Counter32:
        case snmp::ValueType::Gauge32:
            return value->second.integer;
        default:
            return std::nullopt;
    }
}

std::string TableRows::Text(const snmp::Oid& row, uint32_t column) const {
    const auto found = rows.find(row);
    if (found == rows.end()) return "";
    const auto value = found->second.find(column);
    // A missing cell and one of another type both read as empty text.
    if (value == found->second.end() || value->second.type != snmp::ValueType::OctetString) return "";
    return CleanText(value->second.bytes);
}

}  // namespace snmpbridge
