/*
 * Turns a decoded printer reply into plain values: finishing words, change times, single texts and
 * numbers, and one bundle of trays, media and colorants. The finishing and time readings fetch
 * their attribute through PrinterAttribute, so an attribute the printer answered only with
 * out-of-band values counts as not reported. Nothing is kept between calls; the attribute pointers
 * handed out point into the message and are good only while it lives unchanged.
 */
#include "src/printer_view.h"

#include <algorithm>
#include <array>

namespace ippbridge {

namespace {

bool OutOfBand(const ipp::Value& value) {
    return value.tag == ipp::ValueTag::NoValue || value.tag == ipp::ValueTag::Unknown ||
           value.tag == ipp::ValueTag::Unsupported;
}

}  // namespace

// An attribute with an empty value list also gives null, since all_of holds for an empty range. A
// non-null result can still mix in out-of-band values, so callers check tags where it matters.
const ipp::Attribute* PrinterAttribute(const ipp::Message& printer, std::string_view name) {
    const ipp::Attribute* attribute = printer.Find(ipp::GroupTag::Printer, name);
    if (attribute == nullptr || std::all_of(attribute->values.begin(), attribute->values.end(), OutOfBand))
        return nullptr;
    return attribute;
}

bool HasKeyword(const ipp::Attribute* attribute, std::string_view keyword) {
    if (attribute == nullptr) return false;
    return std::any_of(attribute->values.begin(), attribute->values.end(),
                       [&](const ipp::Value& value) { return value.text == keyword; });
}

// The tag test keeps a value of another kind from being read as a number; a null attribute is
// accepted, so a lookup can be passed in directly.
std::optional<int32_t> IntegerAt(const ipp::Attribute* attribute, std::size_t index) {
    if (attribute == nullptr || index >= attribute->values.size()) return std::nullopt;
    const ipp::Value& value = attribute->values[index];
    if (value.tag != ipp::ValueTag::Integer && value.tag != ipp::ValueTag::Enum) return std::nullopt;
    return value.integer;
}

// The tag is not looked at, and an empty result may equally be a value whose text is empty.
std::string TextAt(const ipp::Attribute* attribute, std::size_t index) {
    if (attribute == nullptr || index >= attribute->values.size()) return "";
    return attribute->values[index].text;
}

namespace {

// The vocabulary word of a finishings enum (PWG 5100.1), or null.
const char* FinishingWord(int32_t finishing) {
    // Many enums share one word: 4 and 28 both give "Staple", 74 gives "Punch". Gaps such as 36 to
    // 49 fall through to null.
    if (finishing == 4 || finishing == 8 || finishing == 9 || (finishing >= 20 && finishing <= 35))
        return "Staple";
    if (finishing == 5 || (finishing >= 70 && finishing <= 89)) return "Punch";
    if (finishing == 10 || (finishing >= 90 && finishing <= 101)) return "Fold";
    if (finishing == 11 || (finishing >= 60 && finishing <= 69)) return "Trim";
    if (finishing == 7 || (finishing >= 50 && finishing <= 53)) return "Bind";
    if (finishing == 13) return "Booklet";
    if (finishing == 6) return "Cover";
    if (finishing == 14) return "Offset";
    if (finishing == 15) return "Coat";
    if (finishing == 16) return "Laminate";
    if (finishing == 12) return "Bale";
    return nullptr;  // none (3) and unknown values
}

// A word FinishingWord returns reaches callers only if it is listed here in the same spelling.
constexpr std::array<std::string_view, 11> kFinishingOrder = {
    "Staple", "Punch", "Fold", "Trim", "Bind", "Booklet", "Cover", "Offset", "Coat", "Laminate", "Bale"};

}  // namespace

std::optional<std::vector<std::string>> FinishingsOf(const ipp::Message& printer) {
    const ipp::Attribute* finishings = PrinterAttribute(printer, "finishings-supported");
    if (finishings == nullptr) return std::nullopt;
    std::vector<std::string> words;
    // Looping over words rather than values gives a fixed order without repeats: 74, 20, 4 becomes
    // Staple, Punch. A printer listing only 3 gets an empty list, not nullopt.
    for (std::string_view word : kFinishingOrder) {
        const bool offered =
            std::any_of(finishings->values.begin(), finishings->values.end(), [&](const ipp::Value& v) {
                const char* found = FinishingWord(v.integer);
                return found != nullptr && word == found;
            });
        if (offered) words.emplace_back(word);
    }
    return words;
}

namespace {

// Days from 1970-01-01 to the proleptic Gregorian date, by eras of 400 years.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // falls in era -1.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. That date
    // itself gives era 4 and day 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<uint64_t> SecondsSince1970(const ipp::DateTime& d) {
    // Second 60 is let through for leap seconds and counts as the start of the next minute.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minutes > 59 ||
        d.seconds > 60 || d.utcHours > 14 || d.utcMinutes > 59) {
        return std::nullopt;
    }
    const int64_t local =
        DaysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minutes * 60 + d.seconds;
    // Local time is UTC plus the offset: subtract it to reach UTC.
    const int64_t offset = (d.utcHours * 3600 + d.utcMinutes * 60) * (d.utcDirection == '-' ? -1 : 1);
    const int64_t utc = local - offset;
    // 00:30 on 1970-01-01 at +01:00 is -1800 in UTC; the cast below would turn it into a huge
    // number.
    if (utc < 0) return std::nullopt;
    return static_cast<uint64_t>(utc);
}

std::optional<uint64_t> ConfigChangeTime(const ipp::Message& printer) {
    if (const ipp::Attribute* dated = PrinterAttribute(printer, "printer-config-change-date-time");
        dated != nullptr && !dated->values.empty() && dated->values.front().tag == ipp::ValueTag::DateTime) {
        // A date that cannot be converted does not end the search; the plain seconds count is
        // tried next.
        if (const auto seconds = SecondsSince1970(dated->values.front().dateTime)) return seconds;
    }
    if (const ipp::Attribute* changed = PrinterAttribute(printer, "printer-config-change-time");
        changed != nullptr && !changed->values.empty() && changed->values.front().integer > 0) {
        return static_cast<uint64_t>(changed->values.front().integer);
    }
    return std::nullopt;
}

PrinterReadings ReadingsOf(const ipp::Message& printer) {
    PrinterReadings readings;
    readings.trays = TraysOf(printer);
    // Media are matched to trays by index, so the trays must be read first.
    if (readings.trays) readings.media = MediaOfTrays(printer, *readings.trays);
    readings.colorants = ColorantsOf(printer);
    return readings;
}

// Value 8 counts here although FinishingWord calls it "Staple", so this can be true while
// FinishingsOf lists no "Booklet".
bool HasBookletMaker(const ipp::Message& printer) {
    const ipp::Attribute* finishings = PrinterAttribute(printer, "finishings-supported");
    if (finishings == nullptr) return false;
    return std::any_of(finishings->values.begin(), finishings->values.end(),
                       [](const ipp::Value& v) { return v.integer == 13 || v.integer == 8; });
}

}  // namespace ippbridge
