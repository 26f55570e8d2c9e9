// The colorants of a Get-Printer-Attributes reply: its markers that hold
// toner, ink or wax, with their levels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipp/ipp_message.h"

namespace ippbridge {

struct Colorant {
    std::string value;
    std::optional<int32_t> level;  // as marker-levels gives it: -2 unknown, -3 some remaining
    std::optional<int32_t> maxCapacity;
};

// The markers that hold colorant (toner, ink, wax, ...; every marker when
// marker-types is absent). Nullopt when neither marker-names nor
// marker-colors is reported.
std::optional<std::vector<Colorant>> ColorantsOf(const ipp::Message& printer);

// Whether a marker-types value holds colorant, in the IPP keyword spelling
// ("toner-cartridge") or the Printer MIB's ("tonerCartridge"), letter case
// aside. Unknown types hold none.
bool HoldsColorant(std::string_view markerType);

// The colorant name of a marker: its colour's when marker-colors gives one of
// the process colours (#00FFFF Cyan, ...); for a marker of several colours
// ("#39D2E7#D945DD#DFD31D") each colour's nearest name, joined by "/"; else
// the marker name without " Toner", " Ink" or " Cartridge"; else "Colorant N"
// for the 0-based `position`.
std::string ColorantName(std::string_view colors, std::string_view markerName, std::size_t position);

}  // namespace ippbridge
