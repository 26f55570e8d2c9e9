// THE MAPPING TABLE: every key of the DLL's attribute vocabulary and how it is
// made from the printer's Printer MIB and Finisher MIB tables (walked by
// ATTR_openSession for the connection's current device).
//
// Index base: "%d" in a key is the 1-based position of the tray or colorant
// in index order. 0, a leading zero or a position past the last answers -18.
// A table the agent does not answer (no rows) answers -18 for its keys.
// Feature values: "Yes" / "No"; every value carries flag 0x1 (first
// choice), as the other libraries' do.
#include "attribute_map.h"

#include <algorithm>
#include <array>
#include <optional>

#include "corvane/attribute_keys.h"
#include "corvane/result_codes.h"
#include "printer_view.h"

namespace keys = corvane::keys;
namespace code = corvane;

namespace snmpbridge {
namespace {

struct Query {
    const PrinterReadings& printer;
    int32_t index;  // 1-based, for keys with "%d"
};

using Values = std::vector<std::string>;
using Derive = int32_t (*)(const Query&, Values&);

struct MappingRow {
    const char* key;      // "%d": the 1-based index
    Derive derive;        // 0 with the values, or the failure (-18: not reported)
    const char* sources;  // the MIB objects read
};

int32_t One(Values& values, std::string value) {
    values = {std::move(value)};
    return code::kOk;
}

int32_t YesNo(Values& values, bool yes) {
    return One(values, yes ? "Yes" : "No");
}

template <typename Item>
const Item* At(const std::vector<Item>& items, int32_t index) {
    if (index < 1 || static_cast<std::size_t>(index) > items.size()) return nullptr;
    return &items[static_cast<std::size_t>(index) - 1];
}

// The text `text` makes of the tray or colorant at the query's index (nullopt:
// not reported), or -18 when there is none there.
template <typename Item, typename Text>
int32_t OfItem(const std::vector<Item>& items, const Query& query, Values& values, Text text) {
    const Item* item = At(items, query.index);
    if (item == nullptr) return code::kKeyNotFound;
    std::optional<std::string> answer = text(*item);
    return answer ? One(values, std::move(*answer)) : code::kKeyNotFound;
}

template <typename Item>
int32_t CountOf(const std::vector<Item>& items, Values& values) {
    return items.empty() ? code::kKeyNotFound : One(values, std::to_string(items.size()));
}

std::optional<std::string> NumberText(std::optional<int32_t> number) {
    if (!number) return std::nullopt;
    return std::to_string(*number);
}

// --- trays -------------------------------------------------------------------

int32_t NumOfTrays(const Query& query, Values& values) {
    return CountOf(query.printer.trays, values);
}

int32_t TrayName(const Query& query, Values& values) {
    return OfItem(query.printer.trays, query, values, [](const Tray& tray) { return tray.name; });
}

int32_t TrayLevel(const Query& query, Values& values) {
    return OfItem(query.printer.trays, query, values,
                  [](const Tray& tray) { return NumberText(tray.level); });
}

int32_t TrayCapacity(const Query& query, Values& values) {
    return OfItem(query.printer.trays, query, values,
                  [](const Tray& tray) { return NumberText(tray.maxCapacity); });
}

// A tray without a media name answers the empty text: a failure here would
// end the DLL's whole tray query.
int32_t MediaName(const Query& query, Values& values) {
    return OfItem(query.printer.trays, query, values, [](const Tray& tray) { return tray.mediaName; });
}

int32_t MediaType(const Query& query, Values& values) {
    return OfItem(query.printer.trays, query, values, [](const Tray& tray) { return tray.mediaType; });
}

// --- colorants -----------------------------------------------------------------

int32_t NumOfColorants(const Query& query, Values& values) {
    return CountOf(query.printer.colorants, values);
}

int32_t ColorantValue(const Query& query, Values& values) {
    return OfItem(query.printer.colorants, query, values,
                  [](const Colorant& colorant) { return colorant.value; });
}

int32_t SupplyLevel(const Query& query, Values& values) {
    return OfItem(query.printer.colorants, query, values,
                  [](const Colorant& colorant) { return NumberText(colorant.level); });
}

int32_t SupplyCapacity(const Query& query, Values& values) {
    return OfItem(query.printer.colorants, query, values,
                  [](const Colorant& colorant) { return NumberText(colorant.maxCapacity); });
}

// --- features ------------------------------------------------------------------

int32_t Sorter(const Query& query, Values& values) {
    const TableRows& outputs = query.printer.tables.outputs;
    return outputs.Empty() ? code::kKeyNotFound : YesNo(values, outputs.Size() >= 2);
}

int32_t Duplex(const Query& query, Values& values) {
    if (query.printer.tables.mediaPaths.Empty()) return code::kKeyNotFound;
    return YesNo(values, HasDuplexPath(query.printer.tables));
}

int32_t LowerTray(const Query& query, Values& values) {
    const auto& trays = query.printer.trays;
    const auto cassettes =
        std::count_if(trays.begin(), trays.end(), [](const Tray& tray) { return tray.cassette; });
    return trays.empty() ? code::kKeyNotFound : YesNo(values, cassettes >= 2);
}

int32_t FaceDownUnit(const Query& query, Values& values) {
    if (query.printer.tables.outputs.Empty()) return code::kKeyNotFound;
    return YesNo(values, HasFaceDownOutput(query.printer.tables));
}

int32_t Finisher(const Query& query, Values& values) {
    return query.printer.tables.finishers.Empty() ? code::kKeyNotFound : YesNo(values, true);
}

int32_t FinisherType(const Query& query, Values& values) {
    if (query.printer.tables.finishers.Empty()) return code::kKeyNotFound;
    return One(values, FinisherTypeOf(query.printer.tables));
}

int32_t FinisherOptions(const Query& query, Values& values) {
    auto words = FinishingsOf(query.printer.tables);
    if (words.empty()) return code::kKeyNotFound;
    values = std::move(words);
    return code::kOk;
}

// Fax and e-mail notification are in none of the MIBs read.
int32_t NotReported(const Query& /*query*/, Values& /*values*/) {
    return code::kKeyNotFound;
}

// clang-format off
constexpr std::array<MappingRow, 21> kAttributeMap = {{
    {keys::kNumOfTrays,        NumOfTrays,      "prtInputTable (rows)"},
    {keys::kTrayName,          TrayName,        "prtInputName (else prtInputDescription, else \"Tray <n>\")"},
    {keys::kTrayCurrentLevel,  TrayLevel,       "prtInputCurrentLevel (-2 unknown, -3 some remaining: as given)"},
    {keys::kTrayMaxCapacity,   TrayCapacity,    "prtInputMaxCapacity (same unit: prtInputCapacityUnit)"},
    {keys::kMediaName,         MediaName,       "prtInputMediaName"},
    {keys::kOlderMediaName,    MediaName,       "prtInputMediaName"},
    {keys::kTrayMediaType,     MediaType,       "prtInputMediaType"},
    {keys::kNumOfColorants,    NumOfColorants,  "prtMarkerColorantTable (rows), else prtMarkerSuppliesTable (one per colour of the supplies holding colorant)"},
    {keys::kColorantValue,     ColorantValue,   "prtMarkerColorantValue, else the colour prtMarkerSuppliesDescription names (else the description)"},
    {keys::kSupplyLevel,       SupplyLevel,     "prtMarkerSuppliesLevel of the colorant's supplies (several: summed)"},
    {keys::kSupplyMaxCapacity, SupplyCapacity,  "prtMarkerSuppliesMaxCapacity (100 for a supply in percent; several: summed)"},
    {keys::kSorter,            Sorter,          "prtOutputTable (two rows or more)"},
    {keys::kDuplex,            Duplex,          "prtMediaPathType longEdgeBindingDuplex / shortEdgeBindingDuplex"},
    {keys::kLowerTray,         LowerTray,       "prtInputTable (two cassettes or more: manual feed and auto-select not counted)"},
    {keys::kFax,               NotReported,     "none (not in the MIBs read): -18"},
    {keys::kFinisher,          Finisher,        "finDeviceTable (rows)"},
    {keys::kFaceDownUnit,      FaceDownUnit,    "prtOutputPageDeliveryOrientation faceDown"},
    {keys::kFinisherType,      FinisherType,    "finDeviceType of the first finisher (stitcher: Stapler)"},
    {keys::kFinisherOptions,   FinisherOptions, "finDeviceType of every finisher"},
    {keys::kMailCapable,       NotReported,     "none (not in the MIBs read): -18"},
    {keys::kMailEnable,        NotReported,     "none (not in the MIBs read): -18"},
}};
// clang-format on

}  // namespace

int32_t AnswerAttribute(const PrinterReadings& printer, std::string_view key, Values& values) {
    values.clear();
    for (const MappingRow& row : kAttributeMap) {
        int32_t index = 0;
        if (!keys::MatchIndexedKey(row.key, key, index)) continue;
        return row.derive(Query{printer, index}, values);
    }
    return code::kKeyNotFound;
}

std::vector<MappingRowText> MappingRows() {
    std::vector<MappingRowText> rows;
    for (const MappingRow& row : kAttributeMap) rows.push_back({row.key, row.sources});
    return rows;
}

}  // namespace snmpbridge
