// RQMM_* entry points: job templates.
//
// A template array stays owned by the simulator: it is kept per server handle
// and released when the next successful listing through the same handle
// replaces it (or when the library is unloaded), so callers never release it.
#include <cstring>
#include <memory>

#include "shaped_lists.h"
#include "state.h"

using namespace corvanesim;

namespace {

std::map<const CorvaneServerHandle*, std::vector<JobTemplate>>& ListedTemplates() {
    static std::map<const CorvaneServerHandle*, std::vector<JobTemplate>> listed;
    return listed;
}

JobTemplate ToRecord(const JobTemplateEntry& entry) {
    JobTemplate record{};
    std::strncpy(record.Name, entry.name.c_str(), sizeof record.Name - 1);
    for (int byte = 0; byte < 8; ++byte) {
        record.ModifiedTime[byte] = static_cast<unsigned char>(entry.modifiedTime >> (8 * byte));
    }
    return record;
}

}  // namespace

CORVANE_ENTRY RQMM_getJobTemplates(CorvaneServerHandle* server, JobTemplate** templates, int32_t* count,
                                   void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("RQMM_getJobTemplates", nullptr, server, templates, count, reserved)) {
        return *scripted;
    }
    if (auto output =
            templates && count ? TakeScriptedOutput("RQMM_getJobTemplates", nullptr) : std::nullopt) {
        *templates = nullptr;
        *count = output->length;
        return 0;
    }
    if (templates == nullptr || count == nullptr) return code::kBadParam;
    const Server* connected = ServerOf(server);
    if (connected == nullptr) return code::kInvalidHandle;
    if (ServeShapedJobTemplates(templates, count)) return 0;
    std::vector<JobTemplate> records;
    for (const auto& entry : connected->printer.jobTemplates) records.push_back(ToRecord(entry));
    auto& slot = ListedTemplates()[server];
    slot = std::move(records);
    *templates = slot.empty() ? nullptr : slot.data();
    *count = static_cast<int32_t>(slot.size());
    return 0;
}

// The length reported counts the terminator.
CORVANE_ENTRY RQMM_getJobTemplateItem(CorvaneServerHandle* server, int32_t index, char** text,
                                      int32_t* length, void* reserved) {
    std::lock_guard guard(StateMutex());
    if (auto scripted = Enter("RQMM_getJobTemplateItem", nullptr, server, index, text, length, reserved)) {
        return *scripted;
    }
    if (auto output =
            text && length ? TakeScriptedOutput("RQMM_getJobTemplateItem", nullptr) : std::nullopt) {
        *text = HandOutScripted(*output);
        *length = output->length;
        return 0;
    }
    if (text == nullptr || length == nullptr) return code::kBadParam;
    const Server* connected = ServerOf(server);
    if (connected == nullptr) return code::kInvalidHandle;
    const auto& items = connected->printer.jobTemplateItems;
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return code::kItemNotFound;
    *text = HandOutString(items[static_cast<std::size_t>(index)]);
    *length = static_cast<int32_t>(items[static_cast<std::size_t>(index)].size() + 1);
    return 0;
}
