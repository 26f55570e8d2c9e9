// The input trays of a Get-Printer-Attributes reply and the media they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipp/ipp_message.h"

namespace ippbridge {

// One input tray. Levels and capacities are passed on as the printer gives
// them, the negative ones too (IPP: -2 unknown, -3 some remaining); a field
// the printer leaves out reads 0.
struct Tray {
    std::string name;  // the tray's name (or media-source keyword)
    int32_t level = 0;
    int32_t maxCapacity = 0;
    std::string source;  // its media-source keyword, which media-col-ready entries name
    std::optional<std::size_t> sourcePosition;  // where media-source-supported lists it
};

// The trays of printer-input-tray (PWG 5100.13 "key=value;" octetStrings),
// without the printer's automatic choice of tray: an entry named "auto", or a
// type=other entry that stands where media-source-supported lists "auto".
// Without printer-input-tray, one tray per media-source-supported value other
// than "auto" (level and capacity -2, unknown). Nullopt when the printer
// reports neither.
std::optional<std::vector<Tray>> TraysOf(const ipp::Message& printer);

// A "key=value;key=value;" octetString's value of `key`.
std::optional<std::string> TrayField(std::string_view text, std::string_view key);

struct Media {
    std::string name;  // PWG size name (or the media keyword the printer gives)
    std::string type;  // display word of the media-type keyword
};

// The media of every tray, one per tray: the media-col-ready entry whose
// media-source is the tray's source (by position when no entry names its
// source); without media-col-ready, the media-ready name of the tray (by
// position where that list lines up with the trays or their sources, the one
// name for every tray when it holds one); else, and for a tray without an
// entry, empty texts.
std::vector<Media> MediaOfTrays(const ipp::Message& printer, const std::vector<Tray>& trays);
// The media of tray `index` by the same rule; nullopt past the last tray.
std::optional<Media> MediaOfTray(const ipp::Message& printer, const std::vector<Tray>& trays,
                                 std::size_t index);

// A PWG size name from media-size dimensions (hundredths of millimetres).
std::string SizeNameOf(int32_t x, int32_t y);
// The display word of a PWG media-type keyword ("stationery" -> "Plain").
std::string MediaTypeWord(std::string_view keyword);

}  // namespace ippbridge
