// Job templates: names, modified times and the template items.
#include <algorithm>
#include <array>
#include <vector>

#include "common/printer_status.h"
#include "common/query_failure.h"
#include "common/template_items.h"

namespace vezavodi::tools {
namespace {

// The library returns the communication library's own codes here; this one
// marks the end of the items.
constexpr int32_t kItemNotFound = -15;  // CORVANE_RESULT_ITEM_NOT_FOUND

// Items are copied bounded only by the length the library reports, so the
// buffer is far larger than any item a server sends.
constexpr std::size_t kItemBufferSize = 64 * 1024;

}  // namespace

JobTemplates ReadJobTemplates(VEZAVODI_HANDLE* handle) {
    JobTemplates result;
    int32_t count = 0;
    Check(JobTPlate_QueryTemplateNames(handle, &count), "listing the job templates");
    count = std::min(count, kMaxListed);
    for (int32_t index = 0; index < count; ++index) {
        std::array<char, VEZAVODI_TEMPLATE_NAME_SIZE> name{};
        int32_t time = 0;
        Check(JobTPlate_GetTemplateNames(handle, &index, name.data(), &time),
              "reading job template " + std::to_string(index));
        name.back() = '\0';
        result.templates.push_back({index, name.data(), static_cast<uint32_t>(time)});
    }
    std::vector<char> item(kItemBufferSize);
    for (int32_t index = 0; index < kMaxListed; ++index) {
        int32_t length = 0;
        item[0] = '\0';
        const int32_t status = JobTPlate_GetTemplateItems(handle, index, item.data(), &length);
        if (status == kItemNotFound) break;
        Check(status, "reading job template item " + std::to_string(index));
        item.back() = '\0';
        // IPP enums in an item read as their keywords.
        result.items.push_back(length > 0 ? ItemWithKeywords(item.data()) : "");
    }
    return result;
}

}  // namespace vezavodi::tools
