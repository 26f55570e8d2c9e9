#include "src/printer_view.h"

#include <algorithm>
#include <array>
#include <limits>

#include "src/input_kinds.h"
#include "src/supply_colorants.h"

namespace snmpbridge {
namespace {

int32_t Clamped(int64_t number) {
    return static_cast<int32_t>(std::clamp<int64_t>(number, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

struct FinishingWord {
    int64_t deviceType;  // FinDeviceTypeTC
    const char* word;
};
// In the vocabulary's order.
constexpr std::array<FinishingWord, 6> kFinishingWords = {{
    {3, "Staple"},  // stitcher
    {8, "Punch"},   // puncher
    {4, "Fold"},    // folder
    {6, "Trim"},    // trimmer
    {5, "Bind"},    // binder
    {18, "Cover"},  // inserter
}};
constexpr int64_t kStitcher = 3;

}  // namespace

std::vector<Tray> TraysOf(const PrinterTables& tables) {
    std::vector<Tray> trays;
    const TableRows& inputs = tables.inputs;
    for (std::size_t index = 0; index < inputs.Size(); ++index) {
        Tray tray;
        const std::string name = inputs.Text(index, mib::input::kName);
        const std::string description = inputs.Text(index, mib::input::kDescription);
        tray.name = !name.empty() ? name : description;
        if (tray.name.empty()) tray.name = "Tray " + std::to_string(trays.size() + 1);
        tray.level = Clamped(inputs.Integer(index, mib::input::kCurrentLevel).value_or(0));
        tray.maxCapacity = Clamped(inputs.Integer(index, mib::input::kMaxCapacity).value_or(0));
        tray.mediaName = inputs.Text(index, mib::input::kMediaName);
        tray.mediaType = inputs.Text(index, mib::input::kMediaType);
        tray.cassette = !IsPseudoInput(inputs.Integer(index, mib::input::kType), name, description);
        trays.push_back(std::move(tray));
    }
    return trays;
}

SupplyLevel CombinedLevel(const std::vector<SupplyLevel>& supplies) {
    if (supplies.empty()) return {};
    const SupplyLevel& first = supplies.front();
    const bool summable = std::all_of(supplies.begin(), supplies.end(), [&](const SupplyLevel& supply) {
        return supply.unit == first.unit && supply.level && *supply.level >= 0 && supply.maxCapacity &&
               *supply.maxCapacity > 0;
    });
    if (supplies.size() == 1 || !summable) return first;
    int64_t level = 0, capacity = 0;
    for (const SupplyLevel& supply : supplies) {
        level += *supply.level;
        capacity += *supply.maxCapacity;
    }
    if (first.unit == mib::supplies::kPercent) {
        const auto count = static_cast<int64_t>(supplies.size());
        return {Clamped(level / count), 100, first.unit};
    }
    return {Clamped(level), Clamped(capacity), first.unit};
}

namespace {

using Row = std::size_t;  // a row of the supplies table

SupplyLevel LevelOf(const TableRows& supplies, const Row& supply) {
    SupplyLevel reading;
    reading.unit = supplies.Integer(supply, mib::supplies::kUnit);
    if (const auto level = supplies.Integer(supply, mib::supplies::kLevel)) reading.level = Clamped(*level);
    if (reading.unit == mib::supplies::kPercent) {
        reading.maxCapacity = 100;
    } else if (const auto capacity = supplies.Integer(supply, mib::supplies::kMaxCapacity)) {
        reading.maxCapacity = Clamped(*capacity);
    }
    return reading;
}

Colorant ColorantOf(std::string value, const TableRows& supplies, const std::vector<Row>& rows) {
    Colorant colorant;
    colorant.value = std::move(value);
    std::vector<SupplyLevel> levels;
    for (const Row& row : rows) levels.push_back(LevelOf(supplies, row));
    const SupplyLevel combined = CombinedLevel(levels);
    colorant.level = combined.level;
    colorant.maxCapacity = combined.maxCapacity;
    return colorant;
}

// A supply that holds colorant: by its type, and not a receptacle.
bool IsColorantSupply(const TableRows& supplies, const Row& supply) {
    const auto type = supplies.Integer(supply, mib::supplies::kType);
    return type && HoldsColorant(*type) &&
           supplies.Integer(supply, mib::supplies::kClass) != mib::supplies::kFilled;
}

std::optional<std::string> ColourOf(const TableRows& supplies, const Row& supply) {
    return ColourNamedBy(supplies.Text(supply, mib::supplies::kDescription));
}

// What matching a supply to a colorant of the colorant table needs, read once
// per supply.
struct SupplyLink {
    Row row;
    std::optional<int64_t> colorantIndex;
    bool consumed = false;
    std::optional<std::string> colour;  // of a supply holding colorant without a colorant index
};

std::vector<SupplyLink> SupplyLinksOf(const TableRows& supplies) {
    std::vector<SupplyLink> links;
    for (Row supply = 0; supply < supplies.Size(); ++supply) {
        SupplyLink link{supply, supplies.Integer(supply, mib::supplies::kColorantIndex),
                        supplies.Integer(supply, mib::supplies::kClass) == mib::supplies::kConsumed,
                        std::nullopt};
        if (link.colorantIndex.value_or(0) == 0 && IsColorantSupply(supplies, supply))
            link.colour = ColourOf(supplies, supply);
        links.push_back(std::move(link));
    }
    return links;
}

// The supplies of a colorant of the colorant table: those linked to it, else
// those of its colour.
std::vector<Row> SuppliesOfColorant(const std::vector<SupplyLink>& links, int64_t colorantIndex,
                                    const std::string& value) {
    std::vector<Row> linked, byColour;
    const auto colour = ColourNamedBy(value);
    for (const SupplyLink& link : links) {
        if (link.colorantIndex == colorantIndex && link.consumed) linked.push_back(link.row);
        if (colour && link.colour == colour) byColour.push_back(link.row);
    }
    return linked.empty() ? byColour : linked;
}

std::vector<Colorant> ColorantsOfTheColorantTable(const PrinterTables& tables) {
    const std::vector<SupplyLink> links = SupplyLinksOf(tables.supplies);
    std::vector<Colorant> colorants;
    for (std::size_t row = 0; row < tables.colorants.Size(); ++row) {
        std::string value = tables.colorants.Text(row, mib::colorant::kValue);
        const int64_t colorantIndex = tables.colorants.IndexOf(row).back();
        const auto rows = SuppliesOfColorant(links, colorantIndex, value);
        colorants.push_back(ColorantOf(std::move(value), tables.supplies, rows));
    }
    return colorants;
}

// One colorant per colour (else per description) of the supplies holding
// colorant, in the order of their first supply.
std::vector<Colorant> ColorantsOfTheSupplies(const TableRows& supplies) {
    std::vector<std::pair<std::string, std::vector<Row>>> groups;
    for (Row supply = 0; supply < supplies.Size(); ++supply) {
        if (!IsColorantSupply(supplies, supply)) continue;
        std::string name =
            ColourOf(supplies, supply).value_or(supplies.Text(supply, mib::supplies::kDescription));
        if (name.empty()) name = "Colorant " + std::to_string(groups.size() + 1);
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        if (group != groups.end()) {
            group->second.push_back(supply);
        } else {
            groups.push_back({std::move(name), {supply}});
        }
    }
    std::vector<Colorant> colorants;
    for (auto& [name, rows] : groups) colorants.push_back(ColorantOf(std::move(name), supplies, rows));
    return colorants;
}

}  // namespace

std::vector<Colorant> ColorantsOf(const PrinterTables& tables) {
    if (!tables.colorants.Empty()) return ColorantsOfTheColorantTable(tables);
    return ColorantsOfTheSupplies(tables.supplies);
}

PrinterReadings ReadingsOf(PrinterTables tables) {
    PrinterReadings readings;
    readings.trays = TraysOf(tables);
    readings.colorants = ColorantsOf(tables);
    readings.tables = std::move(tables);
    return readings;
}

namespace {

// Whether any row of `table` holds `wanted` in its `column`.
template <typename Wanted>
bool AnyRow(const TableRows& table, uint32_t column, Wanted&& wanted) {
    for (std::size_t row = 0; row < table.Size(); ++row) {
        if (wanted(table.Integer(row, column))) return true;
    }
    return false;
}

}  // namespace

bool HasFaceDownOutput(const PrinterTables& tables) {
    return AnyRow(tables.outputs, mib::output::kPageDeliveryOrientation,
                  [](std::optional<int64_t> orientation) { return orientation == mib::output::kFaceDown; });
}

bool HasDuplexPath(const PrinterTables& tables) {
    return AnyRow(tables.mediaPaths, mib::mediaPath::kType, [](std::optional<int64_t> type) {
        return type == mib::mediaPath::kLongEdgeDuplex || type == mib::mediaPath::kShortEdgeDuplex;
    });
}

std::vector<std::string> FinishingsOf(const PrinterTables& tables) {
    std::vector<std::string> words;
    for (const FinishingWord& finishing : kFinishingWords) {
        const bool present = AnyRow(tables.finishers, mib::finisher::kType, [&](std::optional<int64_t> type) {
            return type == finishing.deviceType;
        });
        if (present) words.emplace_back(finishing.word);
    }
    return words;
}

std::string FinisherTypeOf(const PrinterTables& tables) {
    if (!tables.finishers.Empty() && tables.finishers.Integer(0, mib::finisher::kType) == kStitcher) {
        return "Stapler";
    }
    return "Finisher";
}

}  // namespace snmpbridge
