// The texts and colors the panel shows for what it read.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printer_reading.h"

namespace vezavodi::panel {

// "250 / 500 (50%)", "7 / 100 (7%) low", "0 / 100 (0%) empty" (the rule of
// common/levels.h); "unknown" or "some remaining" for a level that is no
// count; "(not reported)" or "(read failed)" for a level that was not read,
// "?" for a capacity that was not read or is no count.
std::string LevelText(const tools::Answer<int32_t>& level, const tools::Answer<int32_t>& maxCapacity);

// The bar's position 0..100, or none when no bar is to be drawn.
std::optional<int> LevelBarPosition(const tools::Answer<int32_t>& level,
                                    const tools::Answer<int32_t>& maxCapacity);

// The color a colorant's bar is drawn in, by its name ("Cyan", "Light
// Magenta", ...); gray for colorants without a known color.
COLORREF ColorantColor(const std::string& name);

// "2023-11-14 23:13:20": the time in the user's time zone.
std::string ModifiedText(uint32_t secondsSince1970);

// A template item for a multi-line edit control: lines joined by CR LF.
std::string ItemText(const std::string& item);

// The status line: "Up to date (read at 10:42:07)", or the first failure in
// the words of its kind (tools::FailureHint for the outcome's address), then
// its result's name and how many more failed: "Connecting to host failed: no
// print server answers at this address: check --server\r\n
// (CORVANE_RESULT_HOST_NOT_FOUND (0x90000007))".
std::string StatusText(const Outcome& outcome, const SYSTEMTIME& readAt);

// A color option as the user sees it: its display text, else its name.
std::string OptionText(const tools::ColorOption& option);

}  // namespace vezavodi::panel
