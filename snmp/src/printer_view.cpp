/*
 * Reduces the walked tables of one printer to trays, colorants with their supply levels, and its
 * output, duplex and finishing abilities. Each function only reads the PrinterTables it is given
 * and keeps no state, so they can be called in any order. Trays and colorants come out in index
 * order because TableRows keeps its rows in an ordered map.
 */
#include "printer_view.h"

#include <algorithm>
#include <array>
#include <limits>

namespace snmpbridge {
namespace {

// Saturates instead of wrapping: 4294967295 becomes 2147483647, where a wrapping cast would give
// -1, which is one of the special level values.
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
    for (const auto& [index, columns] : inputs.rows) {
        Tray tray;
        tray.name = inputs.Text(index, mib::input::kName);
        if (tray.name.empty()) tray.name = inputs.Text(index, mib::input::kDescription);
        // The number is the tray's position in the result, not its index: an unnamed third row is
        // "Tray 3" even when its index is {7}.
        if (tray.name.empty()) tray.name = "Tray " + std::to_string(trays.size() + 1);
        // A missing column reads as 0, the same as a printer reporting 0.
        tray.level = Clamped(inputs.Integer(index, mib::input::kCurrentLevel).value_or(0));
        tray.maxCapacity = Clamped(inputs.Integer(index, mib::input::kMaxCapacity).value_or(0));
        tray.mediaName = inputs.Text(index, mib::input::kMediaName);
        tray.mediaType = inputs.Text(index, mib::input::kMediaType);
        trays.push_back(std::move(tray));
    }
    return trays;
}

std::vector<Colorant> ColorantsOf(const PrinterTables& tables) {
    std::vector<Colorant> colorants;
    const TableRows& supplies = tables.supplies;
    for (const auto& [index, columns] : tables.colorants.rows) {
        Colorant colorant;
        colorant.value = tables.colorants.Text(index, mib::colorant::kValue);
        // The colorant's own index is the last arc, whether or not the device arc was removed: {1,
        // 3} and {3} both give 3.
        const int64_t colorantIndex = index.empty() ? 0 : index.back();
        for (const auto& [supply, supplyColumns] : supplies.rows) {
            // A supply lacking either column is skipped too, since an empty optional equals no
            // number.
            if (supplies.Integer(supply, mib::supplies::kColorantIndex) != colorantIndex ||
                supplies.Integer(supply, mib::supplies::kClass) != mib::supplies::kConsumed) {
                continue;
            }
            if (const auto level = supplies.Integer(supply, mib::supplies::kLevel))
                colorant.level = Clamped(*level);
            // The percent unit overrides any reported maximum: level 40 becomes 40 of 100.
            if (supplies.Integer(supply, mib::supplies::kUnit) == mib::supplies::kPercent) {
                colorant.maxCapacity = 100;
            } else if (const auto capacity = supplies.Integer(supply, mib::supplies::kMaxCapacity)) {
                colorant.maxCapacity = Clamped(*capacity);
            }
            // The first match ends the search even when it has no level; the fields then stay
            // unset and later supplies are not consulted.
            break;
        }
        colorants.push_back(std::move(colorant));
    }
    return colorants;
}

bool HasFaceDownOutput(const PrinterTables& tables) {
    return std::any_of(tables.outputs.rows.begin(), tables.outputs.rows.end(), [&](const auto& row) {
        return tables.outputs.Integer(row.first, mib::output::kPageDeliveryOrientation) ==
               mib::output::kFaceDown;
    });
}

bool HasDuplexPath(const PrinterTables& tables) {
    return std::any_of(tables.mediaPaths.rows.begin(), tables.mediaPaths.rows.end(), [&](const auto& row) {
        const auto type = tables.mediaPaths.Integer(row.first, mib::mediaPath::kType);
        return type == mib::mediaPath::kLongEdgeDuplex || type == mib::mediaPath::kShortEdgeDuplex;
    });
}

std::vector<std::string> FinishingsOf(const PrinterTables& tables) {
    std::vector<std::string> words;
    // Looping over the words rather than the rows fixes the order and drops duplicates: device
    // types 5, 3, 3 give Staple, Bind.
    for (const FinishingWord& finishing : kFinishingWords) {
        const bool present =
            std::any_of(tables.finishers.rows.begin(), tables.finishers.rows.end(), [&](const auto& row) {
                return tables.finishers.Integer(row.first, mib::finisher::kType) == finishing.deviceType;
            });
        if (present) words.emplace_back(finishing.word);
    }
    return words;
}

std::string FinisherTypeOf(const PrinterTables& tables) {
    const auto& rows = tables.finishers.rows;
    // Only the lowest index counts: a puncher before a stitcher gives "Finisher", as does an empty
    // table.
    if (!rows.empty() && tables.finishers.Integer(rows.begin()->first, mib::finisher::kType) == kStitcher) {
        return "Stapler";
    }
    return "Finisher";
}

}  // namespace snmpbridge
