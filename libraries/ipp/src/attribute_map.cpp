// THE MAPPING TABLE: every key of the DLL's attribute vocabulary and how it is
// made from the printer's IPP attributes (cached by ATTR_openSession).
//
// Index base: "%d" in a key is the 1-based position of the tray or colorant
// (as in the simulator: vidInput1Name is the first tray). 0, a leading zero
// or a position past the last answers -18.
// Feature values: "Yes" / "No"; e-mail values: "YES" / "NO"; every value
// carries flag 0x1 (first choice), as the simulator's.
#include "src/attribute_map.h"

#include <optional>

#include "corvane/attribute_keys.h"
#include "library_kit/attribute_map.h"
#include "src/ipp_exchange.h"
#include "src/printer_view.h"

using corvane::keys::Key;

namespace ippbridge {
namespace {

struct Query {
    Session& session;
    Connection& connection;
    int32_t index;  // 1-based, for keys with "%d"
};

using Values = std::vector<std::string>;
using MappingRow = kit::MappingRow<Query>;
using kit::OneValue;
using kit::YesOrNo;

const ipp::Message& Printer(const Query& query) {
    return query.session.printer;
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
    return list ? kit::AtPosition(*list, query.index) : nullptr;
}

// --- trays -------------------------------------------------------------------

const Tray* TrayAt(const Query& query) {
    return At(Readings(query).trays, query);
}

const Media* MediaAt(const Query& query) {
    return At(Readings(query).media, query);  // one entry per tray
}

int32_t NumOfTrays(const Query& query, Values& values) {
    const auto& trays = Readings(query).trays;
    if (!trays) return code::kKeyNotFound;
    return OneValue(values, std::to_string(trays->size()));
}

int32_t TrayName(const Query& query, Values& values) {
    const Tray* tray = TrayAt(query);
    return tray ? OneValue(values, tray->name) : code::kKeyNotFound;
}

int32_t TrayLevel(const Query& query, Values& values) {
    const Tray* tray = TrayAt(query);
    return tray ? OneValue(values, std::to_string(tray->level)) : code::kKeyNotFound;
}

int32_t TrayCapacity(const Query& query, Values& values) {
    const Tray* tray = TrayAt(query);
    return tray ? OneValue(values, std::to_string(tray->maxCapacity)) : code::kKeyNotFound;
}

// An existing tray without ready media answers the empty text: a failure
// here would end the DLL's whole tray query.
int32_t MediaName(const Query& query, Values& values) {
    const Media* media = MediaAt(query);
    return media ? OneValue(values, media->name) : code::kKeyNotFound;
}

int32_t MediaType(const Query& query, Values& values) {
    const Media* media = MediaAt(query);
    return media ? OneValue(values, media->type) : code::kKeyNotFound;
}

// --- colorants -----------------------------------------------------------------

const Colorant* ColorantAt(const Query& query) {
    return At(Readings(query).colorants, query);
}

int32_t NumOfColorants(const Query& query, Values& values) {
    const auto& colorants = Readings(query).colorants;
    return colorants ? OneValue(values, std::to_string(colorants->size())) : code::kKeyNotFound;
}

int32_t ColorantValue(const Query& query, Values& values) {
    const Colorant* colorant = ColorantAt(query);
    return colorant ? OneValue(values, colorant->value) : code::kKeyNotFound;
}

int32_t SupplyLevel(const Query& query, Values& values) {
    const Colorant* colorant = ColorantAt(query);
    return colorant && colorant->level ? OneValue(values, std::to_string(*colorant->level))
                                       : code::kKeyNotFound;
}

int32_t SupplyCapacity(const Query& query, Values& values) {
    const Colorant* colorant = ColorantAt(query);
    return colorant && colorant->maxCapacity ? OneValue(values, std::to_string(*colorant->maxCapacity))
                                             : code::kKeyNotFound;
}

// --- features ------------------------------------------------------------------

int32_t Sorter(const Query& query, Values& values) {
    const ipp::Attribute* bins = PrinterAttribute(Printer(query), "output-bin-supported");
    return bins ? YesOrNo(values, bins->values.size() >= 2) : code::kKeyNotFound;
}

int32_t Duplex(const Query& query, Values& values) {
    const ipp::Attribute* sides = PrinterAttribute(Printer(query), "sides-supported");
    if (sides == nullptr) return code::kKeyNotFound;
    return YesOrNo(values,
                   HasKeyword(sides, "two-sided-long-edge") || HasKeyword(sides, "two-sided-short-edge"));
}

int32_t LowerTray(const Query& query, Values& values) {
    const auto& trays = Readings(query).trays;
    return trays ? YesOrNo(values, trays->size() >= 2) : code::kKeyNotFound;
}

int32_t Fax(const Query& query, Values& values) {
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
    return YesOrNo(values, fax);
}

int32_t Finisher(const Query& query, Values& values) {
    const auto finishings = FinishingsOf(Printer(query));
    return finishings ? YesOrNo(values, !finishings->empty()) : code::kKeyNotFound;
}

int32_t FaceDownUnit(const Query& query, Values& values) {
    const ipp::Attribute* bins = PrinterAttribute(Printer(query), "output-bin-supported");
    const ipp::Attribute* trays = PrinterAttribute(Printer(query), "printer-output-tray");
    if (!bins && !trays) return code::kKeyNotFound;
    bool faceDown = HasKeyword(bins, "face-down");
    if (trays != nullptr) {
        for (const auto& tray : trays->values) {
            if (TrayField(tray.text, "pagedelivery").value_or("") == "faceDown") faceDown = true;
        }
    }
    return YesOrNo(values, faceDown);
}

int32_t FinisherType(const Query& query, Values& values) {
    const auto finishings = FinishingsOf(Printer(query));
    if (!finishings || finishings->empty()) return code::kKeyNotFound;  // no finisher: no type
    if (HasBookletMaker(Printer(query))) return OneValue(values, "Booklet");
    if (finishings->front() == "Staple") return OneValue(values, "Stapler");
    return OneValue(values, "Finisher");
}

int32_t FinisherOptions(const Query& query, Values& values) {
    const auto finishings = FinishingsOf(Printer(query));
    if (!finishings || finishings->empty()) return code::kKeyNotFound;
    values = *finishings;
    return code::kOk;
}

// --- e-mail notification ---------------------------------------------------------

int32_t MailCapable(const Query& query, Values& values) {
    const ipp::Attribute* schemes = PrinterAttribute(Printer(query), "notify-schemes-supported");
    if (schemes == nullptr) return code::kKeyNotFound;
    return OneValue(values, HasKeyword(schemes, "mailto") ? "YES" : "NO");
}

// Whether a mailto: subscription exists: Get-Subscriptions, asked once per
// session and only for a printer that offers mailto.
int32_t MailEnable(const Query& query, Values& values) {
    const ipp::Attribute* schemes = PrinterAttribute(Printer(query), "notify-schemes-supported");
    if (schemes == nullptr) return code::kKeyNotFound;
    if (!HasKeyword(schemes, "mailto")) return OneValue(values, "NO");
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
    return OneValue(values, *session.mailtoSubscription ? "YES" : "NO");
}

// clang-format off
constexpr kit::AttributeMap<MappingRow> kAttributeMap({
    {Key::NumOfTrays,              NumOfTrays,      "printer-input-tray (else media-source-supported), without the auto-select entry"},
    {Key::TrayName,                  TrayName,        "printer-input-tray name= (else its media-source keyword)"},
    {Key::TrayCurrentLevel,          TrayLevel,       "printer-input-tray level="},
    {Key::TrayMaxCapacity,           TrayCapacity,    "printer-input-tray maxcapacity="},
    {Key::MediaName,                  MediaName,       "media-col-ready media-size-name / media-key / media-size (else media-ready)"},
    {Key::OlderMediaName,             MediaName,       "media-col-ready media-size-name / media-key / media-size (else media-ready)"},
    {Key::TrayMediaType,             MediaType,       "media-col-ready media-type"},
    {Key::NumOfColorants, NumOfColorants,  "marker-names, marker-colors, marker-types (IPP or Printer MIB spelling)"},
    {Key::ColorantValue,        ColorantValue,   "marker-colors (else marker-names)"},
    {Key::SupplyLevel,          SupplyLevel,     "marker-levels"},
    {Key::SupplyMaxCapacity,    SupplyCapacity,  "marker-high-levels (else 100)"},
    {Key::Sorter,         Sorter,          "output-bin-supported"},
    {Key::Duplex,         Duplex,          "sides-supported"},
    {Key::LowerTray,      LowerTray,       "printer-input-tray (tray count)"},
    {Key::Fax,            Fax,             "ipp-features-supported, printer-service-type, printer-type, printer-fax-modem-names"},
    {Key::Finisher,       Finisher,        "finishings-supported"},
    {Key::FaceDownUnit,   FaceDownUnit,    "output-bin-supported, printer-output-tray"},
    {Key::FinisherType,                 FinisherType,    "finishings-supported"},
    {Key::FinisherOptions,              FinisherOptions, "finishings-supported"},
    {Key::MailCapable,                    MailCapable,     "notify-schemes-supported"},
    {Key::MailEnable,                     MailEnable,      "notify-schemes-supported, Get-Subscriptions notify-recipient-uri"},
});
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
    int32_t index = 0;
    if (const MappingRow* row = kAttributeMap.Find(key, index))
        return row->derive({session, connection, index}, values);
    // Outside the vocabulary: a printer attribute by its IPP name.
    if (const ipp::Attribute* attribute = PrinterAttribute(session.printer, key)) {
        for (const auto& value : attribute->values) values.push_back(ValueText(value));
        return code::kOk;
    }
    return code::kKeyNotFound;
}

std::vector<kit::MappingRowText> MappingRows() {
    return kit::TextsOf(kAttributeMap);
}

}  // namespace ippbridge
