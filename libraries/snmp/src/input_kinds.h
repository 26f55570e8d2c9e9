// Which prtInputTable rows are trays of their own and which stand for a
// manual feed slot or the printer's automatic tray selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace snmpbridge {

// Whether an input is a manual feed slot or an auto-select pseudo-input
// rather than a cassette: prtInputType sheetFeedManual; or, for an input
// typed other, unknown or not at all, a name or description that says so
// ("MANUAL TRAY", "Bypass Tray", "MP Tray", "AUTO", "Auto Select"). Inputs
// typed as trays (sheetFeedAutoRemovableTray, ...NonRemovableTray) or rolls
// are trays whatever their name.
bool IsPseudoInput(std::optional<int64_t> inputType, std::string_view name, std::string_view description);

}  // namespace snmpbridge
