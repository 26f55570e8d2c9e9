/*
 * Turns the printer group of an attributes reply into trays, media, colorants, finishings and a
 * change time. Each reading looks its attributes up by name and joins parallel lists by position
 * or by media source. An absent optional means the printer did not report the attribute, while an
 * empty list means it did but nothing usable was in it. TraysOf comes before MediaOfTrays, since a
 * tray's source is the key to its ready media; ReadingsOf runs them in that order. Nothing is
 * cached here, so each call reads the reply again.
 */
#include "printer_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace ippbridge {

// Searches the printer group only, so an attribute of the same name in another group is not picked
// up. Callers test the result for null.
const ipp::Attribute* PrinterAttribute(const ipp::Message& printer, std::string_view name) {
    return printer.Find(ipp::GroupTag::Printer, name);
}

// Compares the text of each value exactly, case included; an absent attribute counts as not having
// the keyword.
bool HasKeyword(const ipp::Attribute* attribute, std::string_view keyword) {
    if (attribute == nullptr) return false;
    return std::any_of(attribute->values.begin(), attribute->values.end(),
                       [&](const ipp::Value& value) { return value.text == keyword; });
}

// Walks the fields between semicolons and returns the first whose key matches exactly, without
// trimming blanks. In "name=main;level=250;" the key "level" gives "250". A field with nothing
// after the equals sign gives an empty string, which differs from nullopt for a missing key; a
// field without an equals sign is passed over.
std::optional<std::string> TrayField(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view field = text.substr(start, end - start);
        const std::size_t equals = field.find('=');
        if (equals != std::string_view::npos && field.substr(0, equals) == key) {
            // Cuts at the first equals sign only, so a value may itself contain one.
            return std::string(field.substr(equals + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

// A tray field's number as the printer gives it, negative values included
// (-2 unknown, -3 some remaining); a missing or unreadable field reads 0.
int32_t TrayNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return 0;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    // strtol leaves `end` at the start when it found no digits. Trailing text is accepted, so
    // "250x" reads 250.
    if (end == text->c_str()) return 0;
    // Where long is wider than 32 bits, a huge number would change value in the cast, so it is
    // clamped first.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> IntegerAt(const ipp::Attribute* attribute, std::size_t index) {
    if (attribute == nullptr || index >= attribute->values.size()) return std::nullopt;
    const ipp::Value& value = attribute->values[index];
    // The tag check keeps a value such as no-value from passing for a real number; callers get
    // nullopt instead.
    if (value.tag != ipp::ValueTag::Integer && value.tag != ipp::ValueTag::Enum) return std::nullopt;
    return value.integer;
}

// Gives an empty text past the end, which lets ColorantsOf walk lists of unequal length.
std::string TextAt(const ipp::Attribute* attribute, std::size_t index) {
    if (attribute == nullptr || index >= attribute->values.size()) return "";
    return attribute->values[index].text;
}

const ipp::Attribute* Member(const ipp::Value& collection, std::string_view name) {
    for (const auto& member : collection.members) {
        if (member.name == name) return &member;
    }
    return nullptr;
}

}  // namespace

// Prefers printer-input-tray, which carries levels, and falls back to the bare source keywords. A
// present but empty printer-input-tray still wins and gives an empty list.
std::optional<std::vector<Tray>> TraysOf(const ipp::Message& printer) {
    std::vector<Tray> trays;
    const ipp::Attribute* sources = PrinterAttribute(printer, "media-source-supported");
    if (const ipp::Attribute* inputTrays = PrinterAttribute(printer, "printer-input-tray")) {
        // printer-input-tray lists the trays in the order of media-source-supported.
        const bool sourcesParallel =
            sources != nullptr && sources->values.size() == inputTrays->values.size();
        for (std::size_t position = 0; position < inputTrays->values.size(); ++position) {
            const std::string& text = inputTrays->values[position].text;
            Tray tray;
            tray.name = TrayField(text, "name").value_or("");
            if (tray.name == "auto") continue;  // the printer's automatic choice, not a tray
            tray.level = TrayNumber(TrayField(text, "level"));
            tray.maxCapacity = TrayNumber(TrayField(text, "maxcapacity"));
            // Numbers by trays kept: after a skipped "auto", the first unnamed tray is still
            // "tray-1". This must come before the source is set, because the source may fall back
            // to the name.
            if (tray.name.empty()) tray.name = "tray-" + std::to_string(trays.size() + 1);
            tray.source = sourcesParallel ? sources->values[position].text : tray.name;
            trays.push_back(std::move(tray));
        }
        return trays;
    }
    if (sources != nullptr) {
        // The printer names its trays but tells nothing of their paper: level
        // and capacity are unknown (-2), not 0, which reads as empty.
        constexpr int32_t kUnknown = -2;
        for (const auto& value : sources->values) {
            if (value.text.empty() || value.text == "auto") continue;
            trays.push_back(Tray{value.text, kUnknown, kUnknown, value.text});
        }
        return trays;
    }
    return std::nullopt;
}

// Finds a standard name within half a millimetre on both axes, or else builds a custom one.
// Reported 21590 by 27900 is 40 units off letter's height and so is letter. The axes are not
// swapped: 29700 by 21000 matches no row and becomes "custom_297x210mm".
std::string SizeNameOf(int32_t x, int32_t y) {
    struct Known {
        int32_t x, y;
        const char* name;
    };
    // The array size must equal the number of rows. A spare row would be zeros with a null name,
    // and a reported 0 by 0 would match it and build a string from null.
    static constexpr std::array<Known, 12> kKnown = {{
        {21000, 29700, "iso_a4_210x297mm"},
        {29700, 42000, "iso_a3_297x420mm"},
        {14800, 21000, "iso_a5_148x210mm"},
        {42000, 59400, "iso_a2_420x594mm"},
        {17600, 25000, "iso_b5_176x250mm"},
        {32000, 45000, "iso_sra3_320x450mm"},
        {11000, 22000, "iso_dl_110x220mm"},
        {21590, 27940, "na_letter_8.5x11in"},
        {21590, 35560, "na_legal_8.5x14in"},
        {27940, 43180, "na_ledger_11x17in"},
        {18415, 26670, "na_executive_7.25x10.5in"},
        {10160, 15240, "na_index-4x6_4x6in"},
    }};
    // In 64 bits: a printer may report any 32-bit dimension, INT32_MIN too.
    auto near = [](int32_t known, int32_t reported) {
        // The tolerance is 50 hundredths of a millimetre, inclusive.
        return std::llabs(int64_t{known} - int64_t{reported}) <= 50;
    };
    for (const Known& known : kKnown) {
        if (near(known.x, x) && near(known.y, y)) return known.name;
    }
    // custom_WxHmm, in millimetres with up to two decimals.
    // (The sign separately: -50 is "-0.5", not "0.5".)
    auto millimetres = [](int32_t hundredths) {
        const int64_t magnitude = std::llabs(int64_t{hundredths});
        std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100);
        const int64_t fraction = magnitude % 100;
        if (fraction != 0) {
            // Drops a trailing zero and keeps a leading one: 10050 gives "100.5", 10005 gives
            // "100.05", 10025 gives "100.25" and 10000 just "100".
            text += fraction % 10 == 0 ? "." + std::to_string(fraction / 10)
                                       : (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
        }
        return text;
    };
    return "custom_" + millimetres(x) + "x" + millimetres(y) + "mm";
}

// Tries the exact words first, then two prefixes, so "photographic-glossy" becomes "Photo" and
// "envelope-window" becomes "Envelope". A keyword that matches nothing is returned unchanged, so
// no type is lost.
std::string MediaTypeWord(std::string_view keyword) {
    struct Word {
        const char* keyword;
        const char* word;
    };
    static constexpr std::array<Word, 14> kWords = {{
        {"stationery", "Plain"},
        {"stationery-coated", "Coated"},
        {"stationery-glossy", "Glossy"},
        {"stationery-heavyweight", "Heavyweight"},
        {"stationery-lightweight", "Lightweight"},
        {"stationery-letterhead", "Letterhead"},
        {"stationery-preprinted", "Preprinted"},
        {"stationery-recycled", "Recycled"},
        {"stationery-inkjet", "Inkjet"},
        {"cardstock", "Cardstock"},
        {"envelope", "Envelope"},
        {"labels", "Labels"},
        {"transparency", "Transparency"},
        {"photographic", "Photo"},
    }};
    for (const Word& word : kWords) {
        if (keyword == word.keyword) return word.word;
    }
    if (keyword.rfind("photographic", 0) == 0) return "Photo";
    if (keyword.rfind("envelope", 0) == 0) return "Envelope";
    return std::string(keyword);
}

namespace {

// The media of one media-col-ready entry.
Media MediaOfEntry(const ipp::Value* entry) {
    // A tray the printer knows no ready media of holds none: empty texts.
    if (entry == nullptr || entry->tag != ipp::ValueTag::BeginCollection) return Media{};
    Media media;
    // The name comes from the first source that has text: the size name, then the media key, then
    // the dimensions. An attribute that is present but empty does not stop the search.
    if (const ipp::Attribute* sizeName = Member(*entry, "media-size-name");
        sizeName && !sizeName->FirstText().empty()) {
        media.name = std::string(sizeName->FirstText());
    } else if (const ipp::Attribute* key = Member(*entry, "media-key"); key && !key->FirstText().empty()) {
        media.name = std::string(key->FirstText());
    } else if (const ipp::Attribute* size = Member(*entry, "media-size"); size && !size->values.empty()) {
        const auto x = IntegerAt(Member(size->values.front(), "x-dimension"), 0);
        const auto y = IntegerAt(Member(size->values.front(), "y-dimension"), 0);
        // Both dimensions must be plain integers. If either is missing or is a range, the name
        // stays empty.
        if (x && y) media.name = SizeNameOf(*x, *y);
    }
    if (const ipp::Attribute* type = Member(*entry, "media-type"))
        media.type = MediaTypeWord(type->FirstText());
    return media;
}

}  // namespace

// Returns exactly one media per tray, in tray order, so callers can use the same index for both
// lists. A tray without a match gets empty texts and still takes its slot.
std::optional<std::vector<Media>> MediaOfTrays(const ipp::Message& printer, const std::vector<Tray>& trays) {
    const ipp::Attribute* ready = PrinterAttribute(printer, "media-col-ready");
    if (ready == nullptr) return std::nullopt;
    // The first entry of each media-source, looked up by hash: one pass over
    // the entries whatever the number of trays.
    std::unordered_map<std::string_view, const ipp::Value*> bySource;
    for (const auto& entry : ready->values) {
        // emplace leaves an existing key alone, which is what makes the first entry win when two
        // name the same source. The map holds pointers into `printer`, so it must not outlive this
        // call.
        if (const ipp::Attribute* source = Member(entry, "media-source"))
            bySource.emplace(source->FirstText(), &entry);
    }
    std::vector<Media> media;
    media.reserve(trays.size());
    for (std::size_t index = 0; index < trays.size(); ++index) {
        const ipp::Value* chosen = nullptr;
        // One entry naming its source is enough to turn matching by position off for every tray.
        // Otherwise a tray with no entry of its own could be given another tray's paper.
        if (!bySource.empty()) {
            if (const auto found = bySource.find(trays[index].source); found != bySource.end())
                chosen = found->second;
        } else if (index < ready->values.size()) {
            chosen = &ready->values[index];  // no entry names its source: by position
        }
        media.push_back(MediaOfEntry(chosen));
    }
    return media;
}

// Works out the media of every tray to return one; a caller that needs them all is better served
// by ReadingsOf.
std::optional<Media> MediaOfTray(const ipp::Message& printer, const std::vector<Tray>& trays,
                                 std::size_t index) {
    if (index >= trays.size()) return std::nullopt;
    const auto media = MediaOfTrays(printer, trays);
    if (!media) return std::nullopt;
    return (*media)[index];
}

namespace {

// Matches whole keywords, so "waste-toner" does not count as "toner" and that marker is left out.
bool HoldsColorant(std::string_view type) {
    static constexpr std::array<std::string_view, 9> kColorantTypes = {
        "toner",     "toner-cartridge", "ink",  "ink-cartridge", "ink-ribbon",
        "solid-wax", "wax-ribbon",      "film", "ink-jet"};
    return std::find(kColorantTypes.begin(), kColorantTypes.end(), type) != kColorantTypes.end();
}

// Prefers the colour code over the printer's wording. "#00ffff" gives "Cyan" whatever the name
// says, while a multi-colour code such as "#00FFFF#FF00FF#FFFF00" matches no row and the name is
// used, "Tri-color Ink" becoming "Tri-color".
std::string ColorantName(const std::string& color, const std::string& name, std::size_t position) {
    struct Known {
        const char* color;
        const char* name;
    };
    static constexpr std::array<Known, 4> kKnown = {
        {{"#00FFFF", "Cyan"}, {"#FF00FF", "Magenta"}, {"#FFFF00", "Yellow"}, {"#000000", "Black"}}};
    std::string upper = color;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Known& known : kKnown) {
        if (upper == known.color) return known.name;
    }
    std::string text = name;
    for (std::string_view suffix : {" Toner", " toner", " Ink", " ink", " Cartridge", " cartridge"}) {
        // Strictly longer, so a name that consists only of a suffix is not cut down to nothing.
        if (text.size() > suffix.size() &&
            text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
            text.erase(text.size() - suffix.size());
        }
    }
    // `position` counts the colorants kept so far, so numbering has no gaps where other markers
    // were skipped.
    return text.empty() ? "Colorant " + std::to_string(position + 1) : text;
}

}  // namespace

std::optional<std::vector<Colorant>> ColorantsOf(const ipp::Message& printer) {
    const ipp::Attribute* names = PrinterAttribute(printer, "marker-names");
    const ipp::Attribute* colors = PrinterAttribute(printer, "marker-colors");
    if (names == nullptr && colors == nullptr) return std::nullopt;
    const ipp::Attribute* types = PrinterAttribute(printer, "marker-types");
    const ipp::Attribute* levels = PrinterAttribute(printer, "marker-levels");
    const ipp::Attribute* highLevels = PrinterAttribute(printer, "marker-high-levels");
    // The longer list decides the count, so a marker with only a name or only a colour is still
    // seen.
    const std::size_t markers =
        std::max(names ? names->values.size() : 0, colors ? colors->values.size() : 0);
    std::vector<Colorant> colorants;
    for (std::size_t i = 0; i < markers; ++i) {
        // A marker beyond the end of marker-types has no known type and is kept.
        if (types != nullptr && i < types->values.size() && !HoldsColorant(types->values[i].text)) continue;
        Colorant colorant;
        colorant.value = ColorantName(TextAt(colors, i), TextAt(names, i), colorants.size());
        if (const auto level = IntegerAt(levels, i)) colorant.level = *level;  // -2, -3 as given
        if (levels != nullptr) {
            const auto high = IntegerAt(highLevels, i);
            // Without a positive high level the full mark is taken as 100. When marker-levels is
            // absent altogether, both level and capacity stay unset.
            colorant.maxCapacity = high && *high > 0 ? *high : 100;  // levels are percentages
        }
        colorants.push_back(std::move(colorant));
    }
    return colorants;
}

namespace {

// The vocabulary word of a finishings enum (PWG 5100.1), or null.
const char* FinishingWord(int32_t finishing) {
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

constexpr std::array<std::string_view, 11> kFinishingOrder = {
    "Staple", "Punch", "Fold", "Trim", "Bind", "Booklet", "Cover", "Offset", "Coat", "Laminate", "Bale"};

}  // namespace

std::optional<std::vector<std::string>> FinishingsOf(const ipp::Message& printer) {
    const ipp::Attribute* finishings = PrinterAttribute(printer, "finishings-supported");
    if (finishings == nullptr) return std::nullopt;
    std::vector<std::string> words;
    // Looping over the vocabulary rather than the values gives a fixed order and each word once:
    // values 5, 20, 28 and 3 give Staple, Punch. A printer offering only 3 gives an empty list.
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
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is shifted by 399 first to round down to
    // its era.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61 and
    // so on.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<uint64_t> SecondsSince1970(const ipp::DateTime& d) {
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minutes > 59 ||
        d.seconds > 60 || d.utcHours > 14 || d.utcMinutes > 59) {
        return std::nullopt;
    }
    const int64_t local =
        DaysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minutes * 60 + d.seconds;
    // Local time is UTC plus the offset: subtract it to reach UTC.
    const int64_t offset = (d.utcHours * 3600 + d.utcMinutes * 60) * (d.utcDirection == '-' ? -1 : 1);
    const int64_t utc = local - offset;
    // Tested after the offset is applied: 01:00 on 1970-01-01 at +02:00 is 3600 - 7200, before the
    // epoch, and would wrap to a huge unsigned number.
    if (utc < 0) return std::nullopt;
    return static_cast<uint64_t>(utc);
}

std::optional<uint64_t> ConfigChangeTime(const ipp::Message& printer) {
    if (const ipp::Attribute* dated = PrinterAttribute(printer, "printer-config-change-date-time");
        dated != nullptr && !dated->values.empty() && dated->values.front().tag == ipp::ValueTag::DateTime) {
        // A date that cannot be converted does not end the search; the integer attribute below
        // still gets its turn.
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
    // Media are matched to trays, so without trays there is nothing to index and media stay unset.
    if (readings.trays) readings.media = MediaOfTrays(printer, *readings.trays);
    readings.colorants = ColorantsOf(printer);
    return readings;
}

bool HasBookletMaker(const ipp::Message& printer) {
    const ipp::Attribute* finishings = PrinterAttribute(printer, "finishings-supported");
    if (finishings == nullptr) return false;
    // Reads the raw enums because FinishingsOf cannot answer this: it reports 8 as plain "Staple".
    return std::any_of(finishings->values.begin(), finishings->values.end(),
                       [](const ipp::Value& v) { return v.integer == 13 || v.integer == 8; });
}

}  // namespace ippbridge
