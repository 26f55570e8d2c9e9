// Which consumable supplies (prtMarkerSuppliesTable) hold colorant, and the
// colour a supply's description names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace snmpbridge {

// Whether a supply of this prtMarkerSuppliesType holds colorant: toner,
// tonerCartridge, ink, inkCartridge, inkRibbon, solidWax, ribbonWax. Waste
// receptacles, fusers, drums (opc), developer and the rest hold none.
bool HoldsColorant(int64_t supplyType);

// The colour a description names, in the colorant table's words ("cyan",
// "light magenta", "black", ...): "Cyan Toner", "Toner (Cyan)", "Black
// Toner, PN 0123456;...", "Black Cartridge 0123A". nullopt when it names none,
// or more than one ("Cyan/Magenta/Yellow"), or is not in English.
std::optional<std::string> ColourNamedBy(std::string_view description);

}  // namespace snmpbridge
