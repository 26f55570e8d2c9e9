// The attribute vocabulary of the DLL, answered from a printer's IPP
// attributes through one table (attribute_map.cpp, kAttributeMap).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library_kit/attribute_map.h"
#include "src/library_state.h"

namespace ippbridge {

// What ATTR_openSession asks Get-Printer-Attributes for: "all" and, by name,
// the attributes the mapping needs that "all" may leave out.
const std::vector<std::string>& SessionAttributes();

// Answers `key` for the attribute session: 0 with the values (each carries
// flag 0x1), or -18 when the printer does not report what the key is made
// from. A key outside the vocabulary that names an IPP printer attribute of
// the cached reply is answered with that attribute's values as text. Only
// MAIL_enable may make a request (Get-Subscriptions, once per session), and
// then may answer its failure code.
[[nodiscard]] int32_t AnswerAttribute(Session& session, Connection& connection, std::string_view key,
                                      std::vector<std::string>& values);

// The table's rows: each key ("%d" for the 1-based index) and what it is
// made from, in table order.
std::vector<kit::MappingRowText> MappingRows();

}  // namespace ippbridge
