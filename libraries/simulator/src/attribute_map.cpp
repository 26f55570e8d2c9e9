// THE MAPPING TABLE: every key of the DLL's attribute vocabulary and the
// model file member that serves it ("%d": the 1-based position of the tray or
// colorant). Both media keys read a tray's "mediaName"; the model's
// "mediaNameKey" says which of the two a printer serves. A model's
// "attributes" may add any key or replace one of these.
#include "src/attribute_map.h"

#include "library_kit/attribute_map.h"

namespace corvanesim {
namespace {

using corvane::keys::Key;
using Section = ModelSection;
using Reading = MemberReading;

// clang-format off
constexpr corvane::kit::AttributeMap<ModelMember> kAttributeMap({
    {Key::NumOfTrays,        Section::Trays,     nullptr,           Reading::Count},
    {Key::TrayName,          Section::Trays,     "name",            Reading::Text},
    {Key::TrayCurrentLevel,  Section::Trays,     "currentLevel",    Reading::Number},
    {Key::TrayMaxCapacity,   Section::Trays,     "maxCapacity",     Reading::Number},
    {Key::MediaName,         Section::Trays,     "mediaName",       Reading::Text},
    {Key::OlderMediaName,    Section::Trays,     "mediaName",       Reading::Text},
    {Key::TrayMediaType,     Section::Trays,     "mediaType",       Reading::Text},
    {Key::NumOfColorants,    Section::Colorants, nullptr,           Reading::Count},
    {Key::ColorantValue,     Section::Colorants, "value",           Reading::Text},
    {Key::SupplyLevel,       Section::Colorants, "level",           Reading::Number},
    {Key::SupplyMaxCapacity, Section::Colorants, "maxCapacity",     Reading::Number},
    {Key::Sorter,            Section::Features,  "sorter",          Reading::Values},
    {Key::Duplex,            Section::Features,  "duplex",          Reading::Values},
    {Key::LowerTray,         Section::Features,  "lowerTray",       Reading::Values},
    {Key::Fax,               Section::Features,  "fax",             Reading::Values},
    {Key::Finisher,          Section::Features,  "finisher",        Reading::Values},
    {Key::FaceDownUnit,      Section::Features,  "faceDownUnit",    Reading::Values},
    {Key::FinisherType,      Section::Features,  "finisherType",    Reading::Values},
    {Key::FinisherOptions,   Section::Model,     "finisherOptions", Reading::Values},
    {Key::MailCapable,       Section::Email,     "capable",         Reading::Values},
    {Key::MailEnable,        Section::Email,     "enable",          Reading::Values},
});
// clang-format on

}  // namespace

std::vector<ModelMember> MembersOf(ModelSection section) {
    std::vector<ModelMember> members;
    for (const ModelMember& row : kAttributeMap.Rows()) {
        if (row.section == section) members.push_back(row);
    }
    return members;
}

}  // namespace corvanesim
