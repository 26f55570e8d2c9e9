// Readings of a Get-Printer-Attributes reply that the attribute mapping
// (attribute_map.cpp) is built from: trays and their media (tray_view.h),
// colorants (colorant_view.h), finishings, configuration times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipp/ipp_message.h"
#include "src/colorant_view.h"
#include "src/tray_view.h"

namespace ippbridge {

// Printer attribute `name`, or null when the printer does not report it or
// gives only out-of-band values (no-value, unknown, unsupported).
const ipp::Attribute* PrinterAttribute(const ipp::Message& printer, std::string_view name);
bool HasKeyword(const ipp::Attribute* attribute, std::string_view keyword);
// Value `index` of `attribute` as an integer or enum; nullopt for another tag.
std::optional<int32_t> IntegerAt(const ipp::Attribute* attribute, std::size_t index);
// Value `index`'s text; empty past the last.
std::string TextAt(const ipp::Attribute* attribute, std::size_t index);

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
    std::optional<std::vector<Media>> media;  // one per tray; nullopt without trays
    std::optional<std::vector<Colorant>> colorants;
};
PrinterReadings ReadingsOf(const ipp::Message& printer);

}  // namespace ippbridge
