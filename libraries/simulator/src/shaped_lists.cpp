/*
 * Holds at most one shaped device list and one shaped template list for the whole process and
 * answers listing calls from them. When nothing is shaped, a Serve function returns nullopt with
 * its outputs untouched, so its caller can tell that no answer was given.
 */
#include "src/shaped_lists.h"

#include "src/library_state.h"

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

std::optional<int32_t> ServeShapedDeviceList(char*** names, int32_t* count) {
    const auto& shape = ShapedDeviceList();
    if (!shape) return std::nullopt;
    if (shape->nullArray) {
        *names = nullptr;
    } else {
        char** array = kit::HandedOut().StringList(shape->entries);
        // Leaves before either output is written.
        if (array == nullptr) return code::kNoMemory;
        *names = array;
    }
    *count = shape->reportedCount;
    return code::kOk;
}

std::optional<int32_t> ServeShapedJobTemplates(const CorvaneServerHandle* server, JobTemplate** templates,
                                               int32_t* count) {
    const auto& shape = ShapedJobTemplates();
    if (!shape) return std::nullopt;
    // Keep is called for a null array too, with no records; its result is then not handed out.
    JobTemplate* listed = GetState().listedTemplates.Keep(
        server, shape->nullArray ? std::vector<JobTemplate>{} : shape->records);
    *templates = shape->nullArray ? nullptr : listed;
    *count = shape->reportedCount;
    return code::kOk;
}

}  // namespace corvanesim
