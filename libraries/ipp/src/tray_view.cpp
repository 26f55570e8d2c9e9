#include "src/tray_view.h"

#include <array>
#include <cstdlib>
#include <unordered_map>

#include "base/ascii_case.h"
#include "library_kit/display_words.h"
#include "src/printer_view.h"

namespace ippbridge {

std::optional<std::string> TrayField(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view field = text.substr(start, end - start);
        const std::size_t equals = field.find('=');
        if (equals != std::string_view::npos && field.substr(0, equals) == key) {
            return std::string(field.substr(equals + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

constexpr std::string_view kAutoSource = "auto";  // media-source: the printer picks the tray
constexpr int32_t kUnknownLevel = -2;

// A tray field's number as the printer gives it, negative values included
// (-2 unknown, -3 some remaining); a missing or unreadable field reads 0.
int32_t TrayNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (end == text->c_str()) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Where media-source-supported lists the source of each printer-input-tray
// entry, when the two lists line up: one source per entry, or one per entry
// besides "auto" (which then has no entry).
std::vector<std::optional<std::size_t>> SourcePositions(const ipp::Attribute* sources, std::size_t entries) {
    std::vector<std::optional<std::size_t>> positions(entries);
    if (sources == nullptr) return positions;
    const auto& values = sources->values;
    if (values.size() == entries) {
        for (std::size_t i = 0; i < entries; ++i) positions[i] = i;
        return positions;
    }
    std::vector<std::size_t> trays;  // every source but "auto"
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].text != kAutoSource) trays.push_back(i);
    }
    if (trays.size() == entries) {
        for (std::size_t i = 0; i < entries; ++i) positions[i] = trays[i];
    }
    return positions;
}

// Whether a printer-input-tray entry is the printer's automatic choice of
// tray rather than a tray: named "auto", or of type "other" where the
// sources list "auto" (such an entry repeats a real tray's name and paper).
bool IsAutoSelect(std::string_view entry, const ipp::Attribute* sources,
                  std::optional<std::size_t> sourcePosition) {
    if (corvane::base::EqualsIgnoringCase(TrayField(entry, "name").value_or(""), kAutoSource)) return true;
    if (!sourcePosition || TrayField(entry, "type").value_or("") != "other") return false;
    return sources->values[*sourcePosition].text == kAutoSource;
}

std::vector<Tray> TraysOfInputTrays(const ipp::Attribute& inputTrays, const ipp::Attribute* sources) {
    const auto positions = SourcePositions(sources, inputTrays.values.size());
    std::vector<Tray> trays;
    for (std::size_t entry = 0; entry < inputTrays.values.size(); ++entry) {
        const std::string& text = inputTrays.values[entry].text;
        if (IsAutoSelect(text, sources, positions[entry])) continue;
        Tray tray;
        tray.sourcePosition = positions[entry];
        const std::string source = tray.sourcePosition ? sources->values[*tray.sourcePosition].text : "";
        tray.name = TrayField(text, "name").value_or("");
        if (tray.name.empty())
            tray.name = source.empty() ? "tray-" + std::to_string(trays.size() + 1) : source;
        tray.level = TrayNumber(TrayField(text, "level"));
        tray.maxCapacity = TrayNumber(TrayField(text, "maxcapacity"));
        tray.source = source.empty() ? tray.name : source;
        trays.push_back(std::move(tray));
    }
    return trays;
}

// The printer names its trays but tells nothing of their paper: level and
// capacity are unknown (-2), not 0, which reads as empty.
std::vector<Tray> TraysOfSources(const ipp::Attribute& sources) {
    std::vector<Tray> trays;
    for (std::size_t i = 0; i < sources.values.size(); ++i) {
        const std::string& source = sources.values[i].text;
        if (source.empty() || source == kAutoSource) continue;
        trays.push_back(Tray{source, kUnknownLevel, kUnknownLevel, source, i});
    }
    return trays;
}

}  // namespace

std::optional<std::vector<Tray>> TraysOf(const ipp::Message& printer) {
    const ipp::Attribute* sources = PrinterAttribute(printer, "media-source-supported");
    if (const ipp::Attribute* inputTrays = PrinterAttribute(printer, "printer-input-tray")) {
        return TraysOfInputTrays(*inputTrays, sources);
    }
    if (sources != nullptr) return TraysOfSources(*sources);
    return std::nullopt;
}

std::string SizeNameOf(int32_t x, int32_t y) {
    struct Known {
        int32_t x, y;
        const char* name;
    };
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
            text += fraction % 10 == 0 ? "." + std::to_string(fraction / 10)
                                       : (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
        }
        return text;
    };
    return "custom_" + millimetres(x) + "x" + millimetres(y) + "mm";
}

std::string MediaTypeWord(std::string_view keyword) {
    for (const auto& row : corvane::kit::kMediaTypeWords) {
        if (keyword == row.keyword) return std::string(row.word);
    }
    if (keyword.rfind("photographic", 0) == 0) return "Photo";
    if (keyword.rfind("envelope", 0) == 0) return "Envelope";
    return std::string(keyword);
}

namespace {

const ipp::Attribute* Member(const ipp::Value& collection, std::string_view name) {
    for (const auto& member : collection.members) {
        if (member.name == name) return &member;
    }
    return nullptr;
}

// The media of one media-col-ready entry.
Media MediaOfEntry(const ipp::Value* entry) {
    // A tray the printer knows no ready media of holds none: empty texts.
    if (entry == nullptr || entry->tag != ipp::ValueTag::BeginCollection) return Media{};
    Media media;
    if (const ipp::Attribute* sizeName = Member(*entry, "media-size-name");
        sizeName && !sizeName->FirstText().empty()) {
        media.name = std::string(sizeName->FirstText());
    } else if (const ipp::Attribute* key = Member(*entry, "media-key"); key && !key->FirstText().empty()) {
        media.name = std::string(key->FirstText());
    } else if (const ipp::Attribute* size = Member(*entry, "media-size"); size && !size->values.empty()) {
        const auto x = IntegerAt(Member(size->values.front(), "x-dimension"), 0);
        const auto y = IntegerAt(Member(size->values.front(), "y-dimension"), 0);
        if (x && y) media.name = SizeNameOf(*x, *y);
    }
    if (const ipp::Attribute* type = Member(*entry, "media-type"))
        media.type = MediaTypeWord(type->FirstText());
    return media;
}

std::vector<Media> MediaOfReadyCollections(const ipp::Attribute& ready, const std::vector<Tray>& trays) {
    // The first entry of each media-source, looked up by hash: one pass over
    // the entries whatever the number of trays.
    std::unordered_map<std::string_view, const ipp::Value*> bySource;
    for (const auto& entry : ready.values) {
        if (const ipp::Attribute* source = Member(entry, "media-source"))
            bySource.emplace(source->FirstText(), &entry);
    }
    std::vector<Media> media;
    media.reserve(trays.size());
    for (std::size_t index = 0; index < trays.size(); ++index) {
        const ipp::Value* chosen = nullptr;
        if (!bySource.empty()) {
            if (const auto found = bySource.find(trays[index].source); found != bySource.end())
                chosen = found->second;
        } else if (index < ready.values.size()) {
            chosen = &ready.values[index];  // no entry names its source: by position
        }
        media.push_back(MediaOfEntry(chosen));
    }
    return media;
}

// media-ready names media without saying where they lie: one name per tray
// (or per source, in media-source-supported's order) is each tray's; a single
// name is what every tray holds; other lists tell no tray's media.
std::vector<Media> MediaOfReadyNames(const ipp::Attribute& ready, const ipp::Attribute* sources,
                                     const std::vector<Tray>& trays) {
    const std::size_t names = ready.values.size();
    const bool perSource = sources != nullptr && names == sources->values.size();
    std::vector<Media> media(trays.size());
    for (std::size_t index = 0; index < trays.size(); ++index) {
        std::optional<std::size_t> position;
        if (names == 1) {
            position = 0;
        } else if (names == trays.size()) {
            position = index;
        } else if (perSource && trays[index].sourcePosition) {
            position = trays[index].sourcePosition;
        }
        if (position) media[index].name = ready.values[*position].text;
    }
    return media;
}

}  // namespace

std::vector<Media> MediaOfTrays(const ipp::Message& printer, const std::vector<Tray>& trays) {
    if (const ipp::Attribute* ready = PrinterAttribute(printer, "media-col-ready")) {
        return MediaOfReadyCollections(*ready, trays);
    }
    if (const ipp::Attribute* ready = PrinterAttribute(printer, "media-ready")) {
        return MediaOfReadyNames(*ready, PrinterAttribute(printer, "media-source-supported"), trays);
    }
    return std::vector<Media>(trays.size());
}

std::optional<Media> MediaOfTray(const ipp::Message& printer, const std::vector<Tray>& trays,
                                 std::size_t index) {
    if (index >= trays.size()) return std::nullopt;
    return MediaOfTrays(printer, trays)[index];
}

}  // namespace ippbridge
