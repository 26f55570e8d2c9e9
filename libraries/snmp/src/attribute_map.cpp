// THE MAPPING TABLE: every key of the DLL's attribute vocabulary and how it is
// made from the printer's Printer MIB and Finisher MIB tables (walked by
// ATTR_openSession for the connection's current device).
//
// Index base: "%d" in a key is the 1-based position of the tray or colorant
// in index order. 0, a leading zero or a position past the last answers -18.
// A table the agent does not answer (no rows) answers -18 for its keys.
// Feature values: "Yes" / "No"; every value carries flag 0x1 (first
// choice), as the other libraries' do.
#include "src/attribute_map.h"

#include <algorithm>
#include <optional>

#include "corvane/attribute_keys.h"
#include "corvane/result_codes.h"
#include "library_kit/attribute_map.h"
#include "src/printer_view.h"

namespace code = corvane;
namespace kit = corvane::kit;
using corvane::keys::Key;

namespace snmpbridge {
namespace {

struct Query {
    const PrinterReadings& printer;
    int32_t index;  // 1-based, for keys with "%d"
};

using Values = std::vector<std::string>;
using MappingRow = kit::MappingRow<Query>;
using kit::OneValue;
using kit::YesOrNo;

// The text `text` makes of the tray or colorant at the query's index (nullopt:
// not reported), or -18 when there is none there.
template <typename Item, typename Text>
int32_t OfItem(const std::vector<Item>& items, const Query& query, Values& values, Text text) {
    const Item* item = kit::AtPosition(items, query.index);
    if (item == nullptr) return code::kKeyNotFound;
    const auto answer = text(*item);
    return answer ? OneValue(values, *answer) : code::kKeyNotFound;
}

template <typename Item>
int32_t CountOf(const std::vector<Item>& items, Values& values) {
    return items.empty() ? code::kKeyNotFound : OneValue(values, std::to_string(items.size()));
}

// A text of the session's readings, answered without a copy of its own.
std::optional<std::string_view> Text(const std::string& text) {
    return text;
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
    return OfItem(query.printer.trays, query, values, [](const Tray& tray) { return Text(tray.name); });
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
    return OfItem(query.printer.trays, query, values, [](const Tray& tray) { return Text(tray.mediaName); });
}

int32_t MediaType(const Query& query, Values& values) {
    return OfItem(query.printer.trays, query, values, [](const Tray& tray) { return Text(tray.mediaType); });
}

// --- colorants -----------------------------------------------------------------

int32_t NumOfColorants(const Query& query, Values& values) {
    return CountOf(query.printer.colorants, values);
}

int32_t ColorantValue(const Query& query, Values& values) {
    return OfItem(query.printer.colorants, query, values,
                  [](const Colorant& colorant) { return Text(colorant.value); });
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
    return outputs.Empty() ? code::kKeyNotFound : YesOrNo(values, outputs.Size() >= 2);
}

int32_t Duplex(const Query& query, Values& values) {
    if (query.printer.tables.mediaPaths.Empty()) return code::kKeyNotFound;
    return YesOrNo(values, HasDuplexPath(query.printer.tables));
}

int32_t LowerTray(const Query& query, Values& values) {
    const auto& trays = query.printer.trays;
    const auto cassettes =
        std::count_if(trays.begin(), trays.end(), [](const Tray& tray) { return tray.cassette; });
    return trays.empty() ? code::kKeyNotFound : YesOrNo(values, cassettes >= 2);
}

int32_t FaceDownUnit(const Query& query, Values& values) {
    if (query.printer.tables.outputs.Empty()) return code::kKeyNotFound;
    return YesOrNo(values, HasFaceDownOutput(query.printer.tables));
}

int32_t Finisher(const Query& query, Values& values) {
    return query.printer.tables.finishers.Empty() ? code::kKeyNotFound : YesOrNo(values, true);
}

int32_t FinisherType(const Query& query, Values& values) {
    if (query.printer.tables.finishers.Empty()) return code::kKeyNotFound;
    return OneValue(values, FinisherTypeOf(query.printer.tables));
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
constexpr kit::AttributeMap<MappingRow> kAttributeMap({
    {Key::NumOfTrays,        NumOfTrays,      "prtInputTable (rows)"},
    {Key::TrayName,          TrayName,        "prtInputName (else prtInputDescription, else \"Tray <n>\")"},
    {Key::TrayCurrentLevel,  TrayLevel,       "prtInputCurrentLevel (-2 unknown, -3 some remaining: as given)"},
    {Key::TrayMaxCapacity,   TrayCapacity,    "prtInputMaxCapacity (same unit: prtInputCapacityUnit)"},
    {Key::MediaName,         MediaName,       "prtInputMediaName"},
    {Key::OlderMediaName,    MediaName,       "prtInputMediaName"},
    {Key::TrayMediaType,     MediaType,       "prtInputMediaType"},
    {Key::NumOfColorants,    NumOfColorants,  "prtMarkerColorantTable (rows), else prtMarkerSuppliesTable (one per colour of the supplies holding colorant)"},
    {Key::ColorantValue,     ColorantValue,   "prtMarkerColorantValue, else the colour prtMarkerSuppliesDescription names (else the description)"},
    {Key::SupplyLevel,       SupplyLevel,     "prtMarkerSuppliesLevel of the colorant's supplies (several: summed)"},
    {Key::SupplyMaxCapacity, SupplyCapacity,  "prtMarkerSuppliesMaxCapacity (100 for a supply in percent; several: summed)"},
    {Key::Sorter,            Sorter,          "prtOutputTable (two rows or more)"},
    {Key::Duplex,            Duplex,          "prtMediaPathType longEdgeBindingDuplex / shortEdgeBindingDuplex"},
    {Key::LowerTray,         LowerTray,       "prtInputTable (two cassettes or more: manual feed and auto-select not counted)"},
    {Key::Fax,               NotReported,     "none (not in the MIBs read): -18"},
    {Key::Finisher,          Finisher,        "finDeviceTable (rows)"},
    {Key::FaceDownUnit,      FaceDownUnit,    "prtOutputPageDeliveryOrientation faceDown"},
    {Key::FinisherType,      FinisherType,    "finDeviceType of the first finisher (stitcher: Stapler)"},
    {Key::FinisherOptions,   FinisherOptions, "finDeviceType of every finisher"},
    {Key::MailCapable,       NotReported,     "none (not in the MIBs read): -18"},
    {Key::MailEnable,        NotReported,     "none (not in the MIBs read): -18"},
});
// clang-format on

}  // namespace

int32_t AnswerAttribute(const PrinterReadings& printer, std::string_view key, Values& values) {
    int32_t index = 0;
    const MappingRow* row = kAttributeMap.Find(key, index);
    return row ? row->derive({printer, index}, values) : code::kKeyNotFound;
}

std::vector<kit::MappingRowText> MappingRows() {
    return kit::TextsOf(kAttributeMap);
}

}  // namespace snmpbridge
