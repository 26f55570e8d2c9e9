/*
 * Turns the marker attributes of a printer's reply into a list of colorants, each with a display
 * name and, where reported, a level and a capacity. ColorantsOf reads the attributes in step, one
 * index per marker, drops the markers whose type HoldsColorant turns down and has ColorantName
 * label the rest. A label comes from the parsed colours first, then from the marker name, then
 * from a running number. The tables are constant and no state is kept between calls.
 */
#include "src/colorant_view.h"

#include <algorithm>
#include <array>

#include "base/ascii_case.h"
#include "src/printer_view.h"

namespace ippbridge {
namespace {

// marker-types, in the IPP keyword spelling and in the Printer MIB's
// (PrtMarkerSuppliesTypeTC), which some printers send instead.
struct MarkerType {
    std::string_view keyword;
    std::string_view mibName;
    // A row with false answers the same as a type missing from the table; only rows with true
    // change the result of HoldsColorant.
    bool holdsColorant;
};

// clang-format off
constexpr std::array<MarkerType, 37> kMarkerTypes = {{
    {"toner",               "toner",             true},
    {"toner-cartridge",     "tonerCartridge",    true},
    {"ink",                 "ink",               true},
    {"ink-cartridge",       "inkCartridge",      true},
    {"ink-ribbon",          "inkRibbon",         true},
    {"solid-wax",           "solidWax",          true},
    {"ribbon-wax",          "ribbonWax",         true},
    {"wax-ribbon",          "waxRibbon",         true},
    {"film",                "film",              true},
    {"ink-jet",             "inkJet",            true},
    {"other",               "other",             false},
    {"unknown",             "unknown",           false},
    {"waste-toner",         "wasteToner",        false},
    {"waste-ink",           "wasteInk",          false},
    {"waste-wax",           "wasteWax",          false},
    {"waste-water",         "wasteWater",        false},
    {"waste-paper",         "wastePaper",        false},
    {"opc",                 "opc",               false},
    {"developer",           "developer",         false},
    {"fuser",               "fuser",             false},
    {"fuser-oil",           "fuserOil",          false},
    {"fuser-oil-wick",      "fuserOilWick",      false},
    {"fuser-oiler",         "fuserOiler",        false},
    {"fuser-cleaning-pad",  "fuserCleaningPad",  false},
    {"corona-wire",         "coronaWire",        false},
    {"cleaner-unit",        "cleanerUnit",       false},
    {"transfer-unit",       "transferUnit",      false},
    {"water",               "water",             false},
    {"glue-water-additive", "glueWaterAdditive", false},
    {"binding-supply",      "bindingSupply",     false},
    {"banding-supply",      "bandingSupply",     false},
    {"stitching-wire",      "stitchingWire",     false},
    {"shrink-wrap",         "shrinkWrap",        false},
    {"paper-wrap",          "paperWrap",         false},
    {"staples",             "staples",           false},
    {"inserts",             "inserts",           false},
    {"covers",              "covers",            false},
}};
// clang-format on

struct NamedColor {
    // Packed as 0xRRGGBB, the layout ColorsOf builds, so the two compare directly.
    uint32_t rgb;
    std::string_view name;
};

// The process colours, named when a marker reports exactly one of them.
constexpr std::array<NamedColor, 4> kProcessColors = {
    {{0x00FFFF, "Cyan"}, {0xFF00FF, "Magenta"}, {0xFFFF00, "Yellow"}, {0x000000, "Black"}}};

// The names a colour of a multi-colour marker is given: the nearest of these.
constexpr std::array<NamedColor, 9> kColorNames = {{{0x00FFFF, "Cyan"},
                                                    {0xFF00FF, "Magenta"},
                                                    {0xFFFF00, "Yellow"},
                                                    {0x000000, "Black"},
                                                    {0xFF0000, "Red"},
                                                    {0x00FF00, "Green"},
                                                    {0x0000FF, "Blue"},
                                                    {0x808080, "Gray"},
                                                    {0xFFFFFF, "White"}}};

// A marker with more colours than this is named by its marker name.
constexpr std::size_t kMostColors = 8;

// Nullopt rather than 0 for a character that is no hex digit, since 0 is a digit itself. 'e' and
// 'E' both give 14.
std::optional<uint32_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    const char lower = corvane::base::LowerAscii(c);
    if (lower >= 'a' && lower <= 'f') return static_cast<uint32_t>(lower - 'a' + 10);
    return std::nullopt;
}

// The colours of a marker-colors value, one "#RRGGBB" each; none when the
// value is anything else ("none", a name) or holds more than kMostColors.
std::vector<uint32_t> ColorsOf(std::string_view text) {
    constexpr std::size_t kColorLength = 7;  // "#RRGGBB"
    std::vector<uint32_t> colors;
    // Checked before parsing, so the loop below can read seven characters at each start without
    // running past the end. With eight colours at most, the longest text accepted has 56
    // characters; "none" fails because 4 is no multiple of 7.
    if (text.empty() || text.size() % kColorLength != 0 || text.size() / kColorLength > kMostColors)
        return colors;
    for (std::size_t start = 0; start < text.size(); start += kColorLength) {
        // A seven-letter word passes the length check and is turned away here. One bad colour
        // discards those already parsed, so a caller gets the whole list or nothing.
        if (text[start] != '#') return {};
        uint32_t rgb = 0;
        for (std::size_t i = start + 1; i < start + kColorLength; ++i) {
            const auto digit = HexDigit(text[i]);
            if (!digit) return {};
            // Each digit moves the earlier ones up four bits: "#39D2E7" goes 0x3, 0x39, 0x39D and
            // ends as 0x39D2E7.
            rgb = rgb << 4 | *digit;
        }
        colors.push_back(rgb);
    }
    return colors;
}

// Squared distance between two colours over red, green and blue. The root is left out because only
// the order of distances matters. The channels are widened to signed values before subtracting, as
// a difference can be negative.
int64_t Distance(uint32_t a, uint32_t b) {
    int64_t sum = 0;
    for (int shift : {16, 8, 0}) {
        const int64_t difference = int64_t{(a >> shift) & 0xFF} - int64_t{(b >> shift) & 0xFF};
        sum += difference * difference;
    }
    return sum;
}

// On a tie the earlier entry of kColorNames wins, so the table's order matters. 0x39D2E7 is 57, 45
// and 24 away from Cyan in its channels, 5850 in all, and no other entry is closer.
std::string_view NearestName(uint32_t rgb) {
    return std::min_element(kColorNames.begin(), kColorNames.end(),
                            [&](const NamedColor& a, const NamedColor& b) {
                                return Distance(rgb, a.rgb) < Distance(rgb, b.rgb);
                            })
        ->name;
}

std::string MarkerNameWithoutSuffix(std::string_view name) {
    std::string text(name);
    // Each suffix is tried once, in this order, on what the earlier ones left: "Black Cartridge
    // Toner" becomes "Black", while "Black Toner Cartridge" becomes "Black Toner".
    for (std::string_view suffix : {" Toner", " toner", " Ink", " ink", " Cartridge", " cartridge"}) {
        // Strictly longer, so a name that consists of a suffix alone is kept and stripping never
        // leaves an empty text.
        if (text.size() > suffix.size() &&
            text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
            text.erase(text.size() - suffix.size());
        }
    }
    return text;
}

}  // namespace

bool HoldsColorant(std::string_view markerType) {
    return std::any_of(kMarkerTypes.begin(), kMarkerTypes.end(), [&](const MarkerType& type) {
        return type.holdsColorant && (corvane::base::EqualsIgnoringCase(markerType, type.keyword) ||
                                      corvane::base::EqualsIgnoringCase(markerType, type.mibName));
    });
}

std::string ColorantName(std::string_view colors, std::string_view markerName, std::size_t position) {
    const std::vector<uint32_t> rgbs = ColorsOf(colors);
    // A single colour must match a process colour exactly. Any other shade falls through to the
    // marker name, which is not replaced by a nearest colour: "#39D2E7" with "Photo Cyan Ink"
    // gives "Photo Cyan".
    if (rgbs.size() == 1) {
        for (const NamedColor& process : kProcessColors) {
            if (rgbs.front() == process.rgb) return std::string(process.name);
        }
    } else if (rgbs.size() > 1) {
        std::string names;
        for (uint32_t rgb : rgbs) {
            if (!names.empty()) names += '/';
            names += NearestName(rgb);
        }
        return names;
    }
    std::string text = MarkerNameWithoutSuffix(markerName);
    return text.empty() ? "Colorant " + std::to_string(position + 1) : text;
}

std::optional<std::vector<Colorant>> ColorantsOf(const ipp::Message& printer) {
    const ipp::Attribute* names = PrinterAttribute(printer, "marker-names");
    const ipp::Attribute* colors = PrinterAttribute(printer, "marker-colors");
    // Nullopt means the printer reports no markers to name; an empty list means that it does, but
    // none of them holds colorant.
    if (names == nullptr && colors == nullptr) return std::nullopt;
    const ipp::Attribute* types = PrinterAttribute(printer, "marker-types");
    const ipp::Attribute* levels = PrinterAttribute(printer, "marker-levels");
    const ipp::Attribute* highLevels = PrinterAttribute(printer, "marker-high-levels");
    // The longer of the two lists sets the count, so a marker with only a name or only a colour
    // still gets an entry.
    const std::size_t markers =
        std::max(names ? names->values.size() : 0, colors ? colors->values.size() : 0);
    std::vector<Colorant> colorants;
    for (std::size_t i = 0; i < markers; ++i) {
        // A marker beyond the end of a shorter marker-types list is kept, like every marker when
        // the attribute is absent.
        if (types != nullptr && i < types->values.size() && !HoldsColorant(types->values[i].text)) continue;
        Colorant colorant;
        // The position counts the colorants kept so far, not the markers: a nameless, colourless
        // marker after a skipped waste-toner becomes "Colorant 1", not "Colorant 2".
        colorant.value = ColorantName(TextAt(colors, i), TextAt(names, i), colorants.size());
        if (const auto level = IntegerAt(levels, i)) colorant.level = *level;  // -2, -3 as given
        // Without marker-levels the capacity stays unset, even if marker-high-levels is reported.
        if (levels != nullptr) {
            const auto high = IntegerAt(highLevels, i);
            // A missing, zero or negative high level falls back to 100, so a capacity that is set
            // is always positive and can be divided by.
            colorant.maxCapacity = high && *high > 0 ? *high : 100;  // levels are percentages
        }
        colorants.push_back(std::move(colorant));
    }
    return colorants;
}

}  // namespace ippbridge
