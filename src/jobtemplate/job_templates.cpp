// Job-template queries: the listing of the server's job templates, kept in the
// context, its entries, and template items. These exports write no trace and
// return the library's failure codes as the library gave them.
//
// Template arrays belong to the communication library, which keeps each until
// the next listing replaces it; VEZAVODI only keeps the address of the last one
// and never releases an array.
#include <cstddef>
#include <cstdint>

#include "core/debug_line.h"
#include "core/query_context.h"
#include "core/text.h"

namespace vezavodi {
namespace {

// The low 32 bits of a record's 64-bit little-endian modified time.
int32_t LowModifiedTime(const JobTemplate& record) {
    uint32_t low = 0;
    for (int byte = 3; byte >= 0; --byte) low = (low << 8) | record.ModifiedTime[byte];
    return static_cast<int32_t>(low);
}

// The record `index` names in the last listing, or null.
const JobTemplate* ListedTemplate(const QueryContext& context, int32_t index) {
    if (context.jobTemplates == nullptr || index < 0 || index >= context.jobTemplateCount) return nullptr;
    return &context.jobTemplates[index];
}

}  // namespace
}  // namespace vezavodi

using namespace vezavodi;

extern "C" int32_t VEZAVODI_CALL JobTPlate_QueryTemplateNames(VEZAVODI_HANDLE* handle, int32_t* count) {
    WriteDebugLine("JobTPlate_QueryTemplateNames\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || count == nullptr) return QUERY_RESULT_BAD_PARAM;
    JobTemplate* templates = nullptr;
    int32_t listed = 0;
    const int32_t result =
        context->entryPoints.RQMM_getJobTemplates(&context->server, &templates, &listed, nullptr);
    if (result != 0) return result;
    // A negative count, or records promised without an array, names nothing
    // that can be read: kept as an empty listing.
    if (listed < 0 || templates == nullptr) listed = 0;
    context->jobTemplates = templates;
    context->jobTemplateCount = listed;
    *count = listed;
    return QUERY_RESULT_OK;
}

extern "C" int32_t VEZAVODI_CALL JobTPlate_GetTemplateNames(VEZAVODI_HANDLE* handle, const int32_t* index,
                                                            char* name, int32_t* modifiedTime) {
    WriteDebugLine("JobTPlate_GetTemplateNames\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || index == nullptr || name == nullptr || modifiedTime == nullptr) {
        return QUERY_RESULT_BAD_PARAM;
    }
    name[0] = '\0';
    *modifiedTime = 0;
    // An empty name tells the caller that the index named no record.
    if (const JobTemplate* record = ListedTemplate(*context, *index)) {
        CopyBounded(name, VEZAVODI_TEMPLATE_NAME_SIZE, record->Name);
        *modifiedTime = LowModifiedTime(*record);
    }
    return QUERY_RESULT_OK;
}

extern "C" int32_t VEZAVODI_CALL JobTPlate_GetTemplateItems(VEZAVODI_HANDLE* handle, int32_t itemIndex,
                                                            char* text, int32_t* length) {
    WriteDebugLine("JobTPlate_GetTemplateItems\n");
    QueryContext* context = ContextFrom(handle);
    if (context == nullptr || text == nullptr || length == nullptr) return QUERY_RESULT_BAD_PARAM;
    char* item = nullptr;
    int32_t itemLength = 0;
    const int32_t result = context->entryPoints.RQMM_getJobTemplateItem(&context->server, itemIndex, &item,
                                                                        &itemLength, nullptr);
    if (result != 0) return result;
    // The reported length is the caller's buffer size, terminator included:
    // at most length - 1 characters, up to the item's own terminator.
    if (item != nullptr && itemLength > 0) CopyBounded(text, static_cast<std::size_t>(itemLength), item);
    *length = itemLength;
    if (item != nullptr) context->entryPoints.corvane_free(item);
    return QUERY_RESULT_OK;
}
