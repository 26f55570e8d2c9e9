// THE MAPPING TABLE: every key of the DLL's attribute vocabulary and how it is
// made from the printer's IPP attributes (cached by ATTR_openSession).
//
// Index base: "%d" in a key is the 1-based position of the tray or colorant
// (as in the simulator: vidInput1Name is the first tray). 0, a leading zero
// or a position past the last answers -18.
// Feature values: "Yes" / "No"; e-mail values: "YES" / "NO"; every value
// carries flag 0x1 (first choice), as the simulator's.
#include "attribute_map.h"

#include <array>
#include <optional>

#include "corvane/attribute_keys.h"
#include "ipp_exchange.h"
#include "printer_view.h"

namespace keys = corvane::keys;

namespace ippbridge {
namespace {

struct Query {
    Session& session;
    Connection& connection;
    int32_t index;  // 1-based, for keys with "%d"
};

using Values = std::vector<std::string>;
using Derive = int32_t (*)(Query&, Values&);

struct MappingRow {
    const char* key;      // "%d": the 1-based index
    Derive derive;        // 0 with the values, or the failure (-18: not reported)
    const char* sources;  // the IPP attributes read
};

const ipp::Message& Printer(const Query& query) {
    return query.session.printer;
}

int32_t One(Values& values, std::string value) {
    values = {std::move(value)};
    return code::kOk;
}

int32_t YesNo(Values& values, bool yes) {
    return One(values, yes ? "Yes" : "No");
}

// The session's trays, their media and colorants, read from the reply once.
const PrinterReadings& Readings(const Query& query) {
    Session& session = query.session;
    if (!session.readings) session.readings = ReadingsOf(session.printer);
    return *session.readings;
}

// The element of `list` at the query's 1-based index, or null.
template <typename T>
const T* At(const std::optional<std::vector<T>>& list, const Query& query) {
    if (!list || query.index < 1 || static_cast<std::size_t>(query.index) > list->size()) return nullptr;
    return &(*list)[static_cast<std::size_t>(query.index) - 1];
}

// --- trays -------------------------------------------------------------------

const Tray* TrayAt(const Query& query) {
    return At(Readings(query).trays, query);
}

const Media* MediaAt(const Query& query) {
    return At(Readings(query).media, query);  // one entry per tray
}

int32_t NumOfTrays(Query& query, Values& values) {
    const auto& trays = Readings(query).trays;
    if (!trays) return code::kKeyNotFound;
    return One(values, std::to_string(trays->size()));
}

int32_t TrayName(Query& query, Values& values) {
    const Tray* tray = TrayAt(query);
    return tray ? One(values, tray->name) : code::kKeyNotFound;
}

int32_t TrayLevel(Query& query, Values& values) {
    const Tray* tray = TrayAt(query);
    return tray ? One(values, std::to_string(tray->level)) : code::kKeyNotFound;
}

int32_t TrayCapacity(Query& query, Values& values) {
    const Tray* tray = TrayAt(query);
    return tray ? One(values, std::to_string(tray->maxCapacity)) : code::kKeyNotFound;
}

// An existing tray without ready media answers the empty text: a failure
// here would end the DLL's whole tray query.
int32_t MediaName(Query& query, Values& values) {
    const Media* media = MediaAt(query);
    return media ? One(values, media->name) : code::kKeyNotFound;
}

int32_t MediaType(Query& query, Values& values) {
    const Media* media = MediaAt(query);
    return media ? One(values, media->type) : code::kKeyNotFound;
}

// --- colorants -----------------------------------------------------------------

const Colorant* ColorantAt(const Query& query) {
    return At(Readings(query).colorants, query);
}

int32_t NumOfColorants(Query& query, Values& values) {
    const auto& colorants = Readings(query).colorants;
    return colorants ? One(values, std::to_string(colorants->size())) : code::kKeyNotFound;
}

int32_t ColorantValue(Query& query, Values& values) {
    const Colorant* colorant = ColorantAt(query);
    return colorant ? One(values, colorant->value) : code::kKeyNotFound;
}

int32_t SupplyLevel(Query& query, Values& values) {
    const Colorant* colorant = ColorantAt(query);
    return colorant && colorant->level ? One(values, std::to_string(*colorant->level)) : code::kKeyNotFound;
}

int32_t SupplyCapacity(Query& query, Values& values) {
    const Colorant* colorant = ColorantAt(query);
    return colorant && colorant->maxCapacity ? One(values, std::to_string(*colorant->maxCapacity))
                                             : code::kKeyNotFound;
}

// --- features ------------------------------------------------------------------

int32_t Sorter(Query& query, Values& values) {
    const ipp::Attribute* bins = PrinterAttribute(Printer(query), "output-bin-supported");
    return bins ? YesNo(values, bins->values.size() >= 2) : code::kKeyNotFound;
}

int32_t Duplex(Query& query, Values& values) {
    const ipp::Attribute* sides = PrinterAttribute(Printer(query), "sides-supported");
    if (sides == nullptr) return code::kKeyNotFound;
    return YesNo(values,
                 HasKeyword(sides, "two-sided-long-edge") || HasKeyword(sides, "two-sided-short-edge"));
}

int32_t LowerTray(Query& query, Values& values) {
    const auto& trays = Readings(query).trays;
    return trays ? YesNo(values, trays->size() >= 2) : code::kKeyNotFound;
}

int32_t Fax(Query& query, Values& values) {
    const ipp::Message& printer = Printer(query);
    const ipp::Attribute* features = PrinterAttribute(printer, "ipp-features-supported");
    const ipp::Attribute* service = PrinterAttribute(printer, "printer-service-type");
    const ipp::Attribute* cupsType = PrinterAttribute(printer, "printer-type");
    const ipp::Attribute* modems = PrinterAttribute(printer, "printer-fax-modem-names");
    if (!features && !service && !cupsType && !modems) return code::kKeyNotFound;
    constexpr int32_t kCupsFax = 0x40000;  // CUPS_PRINTER_FAX
    const bool fax =
        HasKeyword(features, "faxout") || HasKeyword(service, "faxout") ||
        (cupsType && !cupsType->values.empty() && (cupsType->values.front().integer & kCupsFax) != 0) ||
        (modems && !modems->values.empty());
    return YesNo(values, fax);
}

int32_t Finisher(Query& query, Values& values) {
    const auto finishings = FinishingsOf(Printer(query));
    return finishings ? YesNo(values, !finishings->empty()) : code::kKeyNotFound;
}

int32_t FaceDownUnit(Query& query, Values& values) {
    const ipp::Attribute* bins = PrinterAttribute(Printer(query), "output-bin-supported");
    const ipp::Attribute* trays = PrinterAttribute(Printer(query), "printer-output-tray");
    if (!bins && !trays) return code::kKeyNotFound;
    bool faceDown = HasKeyword(bins, "face-down");
    if (trays != nullptr) {
        for (const auto& tray : trays->values) {
            if (TrayField(tray.text, "pagedelivery").value_or("") == "faceDown") faceDown = true;
        }
    }
    return YesNo(values, faceDown);
}

int32_t FinisherType(Query& query, Values& values) {
    const auto finishings = FinishingsOf(Printer(query));
    if (!finishings || finishings->empty()) return code::kKeyNotFound;  // no finisher: no type
    if (HasBookletMaker(Printer(query))) return One(values, "Booklet");
    if (finishings->front() == "Staple") return One(values, "Stapler");
    return One(values, "Finisher");
}

int32_t FinisherOptions(Query& query, Values& values) {
    const auto finishings = FinishingsOf(Printer(query));
    if (!finishings || finishings->empty()) return code::kKeyNotFound;
    values = *finishings;
    return code::kOk;
}

// --- e-mail notification ---------------------------------------------------------

int32_t MailCapable(Query& query, Values& values) {
    const ipp::Attribute* schemes = PrinterAttribute(Printer(query), "notify-schemes-supported");
    if (schemes == nullptr) return code::kKeyNotFound;
    return One(values, HasKeyword(schemes, "mailto") ? "YES" : "NO");
}

// Whether a mailto: subscription exists: Get-Subscriptions, asked once per
// session and only for a printer that offers mailto.
int32_t MailEnable(Query& query, Values& values) {
    const ipp::Attribute* schemes = PrinterAttribute(Printer(query), "notify-schemes-supported");
    if (schemes == nullptr) return code::kKeyNotFound;
    if (!HasKeyword(schemes, "mailto")) return One(values, "NO");
    Session& session = query.session;
    if (!session.mailtoSubscription) {
        ipp::Message request =
            MakeDeviceRequest(query.connection, ipp::Operation::GetSubscriptions, &session.device);
        request.groups.front().attributes.push_back({"my-subscriptions", {ipp::Value::Boolean(false)}});
        AddRequestedAttributes(request, {"notify-recipient-uri"});
        ipp::Message reply;
        ++session.requests;
        const int32_t result = Exchange(query.connection, session.device.resourcePath, request, reply);
        if (result != code::kOk) return result;
        constexpr uint16_t kNotFound = 0x0406;  // no subscriptions at all
        if (!ipp::IsSuccessful(reply.code) && reply.code != kNotFound) {
            session.mailtoSubscription = false;
        } else {
            bool mailto = false;
            for (const ipp::AttributeGroup* group : reply.Groups(ipp::GroupTag::Subscription)) {
                const ipp::Attribute* recipient = group->Find("notify-recipient-uri");
                if (recipient != nullptr && recipient->FirstText().rfind("mailto:", 0) == 0) mailto = true;
            }
            session.mailtoSubscription = mailto;
        }
    }
    return One(values, *session.mailtoSubscription ? "YES" : "NO");
}

// clang-format off
constexpr std::array<MappingRow, 21> kAttributeMap = {{
    {keys::kNumOfTrays,              NumOfTrays,      "printer-input-tray (else media-source-supported), without the auto-select entry"},
    {keys::kTrayName,                  TrayName,        "printer-input-tray name= (else its media-source keyword)"},
    {keys::kTrayCurrentLevel,          TrayLevel,       "printer-input-tray level="},
    {keys::kTrayMaxCapacity,           TrayCapacity,    "printer-input-tray maxcapacity="},
    {keys::kMediaName,                  MediaName,       "media-col-ready media-size-name / media-key / media-size (else media-ready)"},
    {keys::kOlderMediaName,             MediaName,       "media-col-ready media-size-name / media-key / media-size (else media-ready)"},
    {keys::kTrayMediaType,             MediaType,       "media-col-ready media-type"},
    {keys::kNumOfColorants, NumOfColorants,  "marker-names, marker-colors, marker-types (IPP or Printer MIB spelling)"},
    {keys::kColorantValue,        ColorantValue,   "marker-colors (else marker-names)"},
    {keys::kSupplyLevel,          SupplyLevel,     "marker-levels"},
    {keys::kSupplyMaxCapacity,    SupplyCapacity,  "marker-high-levels (else 100)"},
    {keys::kSorter,         Sorter,          "output-bin-supported"},
    {keys::kDuplex,         Duplex,          "sides-supported"},
    {keys::kLowerTray,      LowerTray,       "printer-input-tray (tray count)"},
    {keys::kFax,            Fax,             "ipp-features-supported, printer-service-type, printer-type, printer-fax-modem-names"},
    {keys::kFinisher,       Finisher,        "finishings-supported"},
    {keys::kFaceDownUnit,   FaceDownUnit,    "output-bin-supported, printer-output-tray"},
    {keys::kFinisherType,                 FinisherType,    "finishings-supported"},
    {keys::kFinisherOptions,              FinisherOptions, "finishings-supported"},
    {keys::kMailCapable,                    MailCapable,     "notify-schemes-supported"},
    {keys::kMailEnable,                     MailEnable,      "notify-schemes-supported, Get-Subscriptions notify-recipient-uri"},
}};
// clang-format on

}  // namespace

const std::vector<std::string>& SessionAttributes() {
    static const std::vector<std::string> names = {"all",
                                                   "media-col-ready",
                                                   "media-ready",
                                                   "media-source-supported",
                                                   "printer-input-tray",
                                                   "printer-output-tray",
                                                   "output-bin-supported",
                                                   "marker-names",
                                                   "marker-colors",
                                                   "marker-types",
                                                   "marker-levels",
                                                   "marker-high-levels",
                                                   "sides-supported",
                                                   "finishings-supported",
                                                   "ipp-features-supported",
                                                   "printer-service-type",
                                                   "printer-type",
                                                   "printer-fax-modem-names",
                                                   "notify-schemes-supported",
                                                   "job-presets-supported",
                                                   "printer-strings-uri",
                                                   "printer-config-change-time"};
    return names;
}

int32_t AnswerAttribute(Session& session, Connection& connection, std::string_view key, Values& values) {
    values.clear();
    for (const MappingRow& row : kAttributeMap) {
        int32_t index = 0;
        if (!keys::MatchIndexedKey(row.key, key, index)) continue;
        Query query{session, connection, index};
        return row.derive(query, values);
    }
    // Outside the vocabulary: a printer attribute by its IPP name.
    if (const ipp::Attribute* attribute = PrinterAttribute(session.printer, key)) {
        for (const auto& value : attribute->values) values.push_back(ValueText(value));
        return code::kOk;
    }
    return code::kKeyNotFound;
}

std::vector<std::string> VocabularyKeys() {
    std::vector<std::string> keys;
    for (const MappingRow& row : kAttributeMap) {
        keys.emplace_back(row.key);
    }
    return keys;
}

}  // namespace ippbridge
