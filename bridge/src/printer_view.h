// Readings of a Get-Printer-Attributes reply that the attribute mapping
// (attribute_map.cpp) is built from: trays, their media, colorants,
// finishings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipp_message.h"

namespace ippbridge {

const ipp::Attribute* PrinterAttribute(const ipp::Message& printer, std::string_view name);
bool HasKeyword(const ipp::Attribute* attribute, std::string_view keyword);

// One input tray. Levels and capacities are passed on as the printer gives
// them, the negative ones too (IPP: -2 unknown, -3 some remaining); a field
// the printer leaves out reads 0.
struct Tray {
    std::string name;  // the tray's name (or media-source keyword)
    int32_t level = 0;
    int32_t maxCapacity = 0;
    std::string source;  // its media-source keyword, which media-col-ready entries name
};

// printer-input-tray (PWG 5100.13 "key=value;" octetStrings), without the
// virtual "auto" tray; without that attribute, one tray per
// media-source-supported value other than "auto" (level and capacity -2,
// unknown). Nullopt when
// the printer reports neither.
std::optional<std::vector<Tray>> TraysOf(const ipp::Message& printer);

// A "key=value;key=value;" octetString's value of `key`.
std::optional<std::string> TrayField(std::string_view text, std::string_view key);

struct Media {
    std::string name;  // PWG size name
    std::string type;  // media-type keyword
};
// The media-col-ready entry of the tray (by media-source == tray name; by
// position when no entry names its source). A tray without an entry, or an
// entry without size or type, gives empty texts; nullopt only when the
// printer does not report media-col-ready (or there is no such tray).
std::optional<Media> MediaOfTray(const ipp::Message& printer, const std::vector<Tray>& trays,
                                 std::size_t index);
// The media of every tray, by the same rule, in one pass over media-col-ready;
// nullopt when the printer does not report it.
std::optional<std::vector<Media>> MediaOfTrays(const ipp::Message& printer, const std::vector<Tray>& trays);
// A PWG size name from media-size dimensions (hundredths of millimetres).
std::string SizeNameOf(int32_t x, int32_t y);
// The display word of a PWG media-type keyword ("stationery" -> "Plain").
std::string MediaTypeWord(std::string_view keyword);

struct Colorant {
    std::string value;
    std::optional<int32_t> level;  // as marker-levels gives it: -2 unknown, -3 some remaining
    std::optional<int32_t> maxCapacity;
};
// The markers that hold colorant (toner, ink, wax, ...; every marker when
// marker-types is absent). Nullopt when neither marker-names nor
// marker-colors is reported.
std::optional<std::vector<Colorant>> ColorantsOf(const ipp::Message& printer);

// An RFC 2579 date and time (dateTime) as seconds since 1970-01-01 UTC, its
// offset from UTC applied; nullopt for a date before 1970 or out of range.
std::optional<uint64_t> SecondsSince1970(const ipp::DateTime& dateTime);

// When the printer's configuration last changed, in seconds since 1970:
// printer-config-change-date-time when the printer gives it, else
// printer-config-change-time (its own seconds count); nullopt for neither.
std::optional<uint64_t> ConfigChangeTime(const ipp::Message& printer);

// The finishing words of finishings-supported, in the vocabulary's order
// (Staple, Punch, Fold, Trim, Bind, Booklet, Cover, Offset, Coat, Laminate,
// Bale). Nullopt when finishings-supported is absent.
std::optional<std::vector<std::string>> FinishingsOf(const ipp::Message& printer);
// Whether finishings-supported has a booklet maker or saddle stitching.
bool HasBookletMaker(const ipp::Message& printer);

// The indexed readings of one reply (trays, their media, colorants), worked
// out once so that asking every tray in turn stays linear in the reply.
struct PrinterReadings {
    std::optional<std::vector<Tray>> trays;
    std::optional<std::vector<Media>> media;  // one per tray; nullopt without media-col-ready or trays
    std::optional<std::vector<Colorant>> colorants;
};
PrinterReadings ReadingsOf(const ipp::Message& printer);

}  // namespace ippbridge
