// RQMM_* entry points: job templates from job-presets-supported.
//
// RQMM_getJobTemplates asks Get-Printer-Attributes for job-presets-supported,
// printer-config-change-date-time and printer-config-change-time of the
// connection's current device. Each preset is a 72-byte record: preset-name
// (cut to 63 bytes) and the modified time in seconds since 1970 as 64-bit
// little-endian: printer-config-change-date-time when the printer gives it,
// else printer-config-change-time, else 0. The
// array stays owned by the bridge, kept per server handle until the next
// successful listing through it replaces it (kit::TemplateListings; a
// disconnect does not release it); a printer without presets lists none (null
// array, count 0).
// RQMM_getJobTemplateItem(index) hands out the readable members of preset
// `index` of the last listing (listing first when there is none): one
// "name=value" line per member but preset-name, joined by "\n", cut at 1023
// bytes; the length reported counts the terminator.
#include <algorithm>

#include "library_kit/entry_guard.h"
#include "src/devices.h"
#include "src/ipp_exchange.h"
#include "src/printer_view.h"

using namespace ippbridge;

namespace {

constexpr std::size_t kMaxItemText = 1023;

std::string ItemsOf(const ipp::Value& preset) {
    std::string text;
    for (const auto& member : preset.members) {
        if (member.name == "preset-name") continue;
        if (!text.empty()) text += '\n';
        text += member.name + "=" + AttributeText(member);
    }
    // A NUL from the printer would end the C string short of the length reported.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    if (text.size() > kMaxItemText) text.resize(kMaxItemText);
    return text;
}

// Under the connection's line.
[[nodiscard]] int32_t List(Connection& connection, std::vector<JobTemplate>& records) {
    const Device* device = CurrentDevice(connection);
    if (device == nullptr) return code::kItemNotFound;
    ipp::Message reply;
    if (const int32_t result = GetPrinterAttributes(
            connection, *device,
            {"job-presets-supported", "printer-config-change-date-time", "printer-config-change-time"},
            reply);
        result != code::kOk) {
        return result;
    }
    const uint64_t modified = ConfigChangeTime(reply).value_or(0);
    records.clear();
    std::vector<JobPreset> presets;
    if (const ipp::Attribute* supported = PrinterAttribute(reply, "job-presets-supported")) {
        for (const auto& preset : supported->values) {
            if (preset.tag != ipp::ValueTag::BeginCollection) continue;
            std::string name;
            for (const auto& member : preset.members) {
                if (member.name == "preset-name") name = std::string(member.FirstText());
            }
            records.push_back(kit::TemplateRecord(name, modified));
            presets.push_back(JobPreset{name, ItemsOf(preset)});
        }
    }
    connection.presets = std::move(presets);
    connection.listed = true;
    return code::kOk;
}

}  // namespace

CORVANE_ENTRY RQMM_getJobTemplates(CorvaneServerHandle* server, JobTemplate** templates, int32_t* count,
                                   void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        if (templates == nullptr || count == nullptr) return code::kBadParam;
        const std::shared_ptr<Connection> connection = ConnectionOf(server);
        if (connection == nullptr) return code::kInvalidHandle;
        std::vector<JobTemplate> records;
        {
            const LineLock line(*connection);
            if (!line.Held()) return code::kTimeout;
            if (const int32_t result = List(*connection, records); result != code::kOk) return result;
        }
        *count = static_cast<int32_t>(records.size());
        *templates = GetState().listedTemplates.Keep(server, std::move(records));
        return code::kOk;
    });
}

CORVANE_ENTRY RQMM_getJobTemplateItem(CorvaneServerHandle* server, int32_t index, char** text,
                                      int32_t* length, void* /*reserved*/) {
    return kit::Guarded<CallStart>([&] {
        if (text == nullptr || length == nullptr) return code::kBadParam;
        const std::shared_ptr<Connection> connection = ConnectionOf(server);
        if (connection == nullptr) return code::kInvalidHandle;
        std::string items;
        {
            const LineLock line(*connection);
            if (!line.Held()) return code::kTimeout;
            if (!connection->listed) {
                std::vector<JobTemplate>
                    unused;  // the handle's array is replaced only by RQMM_getJobTemplates
                if (const int32_t result = List(*connection, unused); result != code::kOk) return result;
            }
            if (index < 0 || static_cast<std::size_t>(index) >= connection->presets.size())
                return code::kItemNotFound;
            items = connection->presets[static_cast<std::size_t>(index)].items;
        }
        char* handed = kit::HandedOut().String(items);
        if (handed == nullptr) return code::kNoMemory;
        *text = handed;
        *length = static_cast<int32_t>(items.size() + 1);
        return code::kOk;
    });
}
