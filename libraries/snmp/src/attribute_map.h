// The attribute vocabulary of the DLL, answered from a printer's tables
// through one table (attribute_map.cpp, kAttributeMap).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library_kit/attribute_map.h"
#include "src/printer_view.h"

namespace snmpbridge {

// Answers `key` from what an attribute session read: 0 with the
// values (each carries flag 0x1), or -18 when the printer does not report
// what the key is made from, or SNMP cannot carry it (`values` then as it
// was: a list kept from key to key keeps its room).
[[nodiscard]] int32_t AnswerAttribute(const PrinterReadings& printer, std::string_view key,
                                      std::vector<std::string>& values);

// The table as the documentation shows it, in table order.
std::vector<corvane::kit::MappingRowText> MappingRows();

}  // namespace snmpbridge
