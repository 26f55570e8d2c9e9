#include "shaped_lists.h"

#include "state.h"

namespace corvanesim {

std::optional<ShapedList>& ShapedDeviceList() {
    static std::optional<ShapedList> list;
    return list;
}

std::optional<ShapedTemplates>& ShapedJobTemplates() {
    static std::optional<ShapedTemplates> templates;
    return templates;
}

void ForgetShapedLists() {
    ShapedDeviceList().reset();
    ShapedJobTemplates().reset();
}

bool ServeShapedDeviceList(char*** names, int32_t* count) {
    const auto& shape = ShapedDeviceList();
    if (!shape) return false;
    *count = shape->reportedCount;
    if (shape->nullArray) {
        *names = nullptr;
        return true;
    }
    auto** array = static_cast<char**>(HandOutBlock(sizeof(char*) * shape->entries.size()));
    for (std::size_t i = 0; i < shape->entries.size(); ++i) {
        array[i] = shape->entries[i] ? HandOutString(*shape->entries[i]) : nullptr;
    }
    *names = array;
    return true;
}

bool ServeShapedJobTemplates(JobTemplate** templates, int32_t* count) {
    auto& shape = ShapedJobTemplates();
    if (!shape) return false;
    *count = shape->reportedCount;
    *templates = shape->nullArray ? nullptr : shape->records.data();
    return true;
}

}  // namespace corvanesim
