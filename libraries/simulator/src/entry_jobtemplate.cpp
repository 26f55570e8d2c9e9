// RQMM_* entry points: job templates.
//
// A template array stays owned by the simulator: it is kept per server handle
// (kit::TemplateListings) until the next successful listing through the same
// handle replaces it, so callers never release it.
#include "src/library_state.h"
#include "src/shaped_lists.h"

using namespace corvanesim;

CORVANE_ENTRY RQMM_getJobTemplates(CorvaneServerHandle* server, JobTemplate** templates, int32_t* count,
                                   void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted = Enter("RQMM_getJobTemplates", nullptr, server, templates, count, reserved)) {
            return *scripted;
        }
        if (auto output =
                templates && count ? TakeScriptedOutput("RQMM_getJobTemplates", nullptr) : std::nullopt) {
            *templates = nullptr;
            *count = output->length;
            return code::kOk;
        }
        if (templates == nullptr || count == nullptr) return code::kBadParam;
        const Server* connected = ServerOf(server);
        if (connected == nullptr) return code::kInvalidHandle;
        if (const auto shaped = ServeShapedJobTemplates(server, templates, count)) return *shaped;
        std::vector<JobTemplate> records;
        for (const auto& entry : connected->printer.jobTemplates)
            records.push_back(kit::TemplateRecord(entry.name, entry.modifiedTime));
        *count = static_cast<int32_t>(records.size());
        *templates = GetState().listedTemplates.Keep(server, std::move(records));
        return code::kOk;
    });
}

// The length reported counts the terminator.
CORVANE_ENTRY RQMM_getJobTemplateItem(CorvaneServerHandle* server, int32_t index, char** text,
                                      int32_t* length, void* reserved) {
    return kit::Guarded<ReadingPrinters>([&] {
        if (auto scripted =
                Enter("RQMM_getJobTemplateItem", nullptr, server, index, text, length, reserved)) {
            return *scripted;
        }
        if (auto output =
                text && length ? TakeScriptedOutput("RQMM_getJobTemplateItem", nullptr) : std::nullopt) {
            *text = HandOutScripted(*output);
            *length = output->length;
            return code::kOk;
        }
        if (text == nullptr || length == nullptr) return code::kBadParam;
        const Server* connected = ServerOf(server);
        if (connected == nullptr) return code::kInvalidHandle;
        const auto& items = connected->printer.jobTemplateItems;
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return code::kItemNotFound;
        const std::string& item = items[static_cast<std::size_t>(index)];
        char* handed = kit::HandedOut().String(item);
        if (handed == nullptr) return code::kNoMemory;
        *text = handed;
        *length = static_cast<int32_t>(item.size() + 1);
        return code::kOk;
    });
}
