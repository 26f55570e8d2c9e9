// A mapping table as a library writes it: complete, with one key left out,
// or with one key written twice (in place of another). Only the complete one
// compiles.
#include "library_kit/attribute_map.h"

namespace {

using corvane::keys::Key;

struct Row {
    Key key;
};

constexpr corvane::kit::AttributeMap<Row> kTable({
    {Key::NumOfTrays}, {Key::NumOfColorants}, {Key::Sorter}, {Key::Duplex}, {Key::LowerTray}, {Key::Fax},
        {Key::Finisher}, {Key::FaceDownUnit}, {Key::FinisherType}, {Key::FinisherOptions}, {Key::MailCapable},
        {Key::TrayName}, {Key::TrayCurrentLevel}, {Key::TrayMaxCapacity}, {Key::MediaName},
        {Key::OlderMediaName}, {Key::TrayMediaType}, {Key::ColorantValue}, {Key::SupplyLevel},
        {Key::SupplyMaxCapacity},
#if defined(TABLE_complete)
        {Key::MailEnable},
#elif defined(TABLE_key_written_twice)
        {Key::Sorter},
#endif
});

}  // namespace

static_assert(kTable.Rows().size() == corvane::keys::kKeyCount);
