// Lists served exactly as a test shapes them, whatever the model holds: a null
// array, null entries, records without a terminator, and a reported count that
// differs from what the array holds. They are part of the printers: set and
// served under the printers lock (state.h), shaped ones held alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvane/comm_library.h"

namespace corvanesim {

struct ShapedList {
    bool nullArray = false;
    std::vector<std::optional<std::string>> entries;  // nullopt serves a null entry
    int32_t reportedCount = 0;
};

struct ShapedTemplates {
    bool nullArray = false;
    std::vector<JobTemplate> records;
    int32_t reportedCount = 0;
};

std::optional<ShapedList>& ShapedDeviceList();
std::optional<ShapedTemplates>& ShapedJobTemplates();
void ForgetShapedLists();

// Fill the outputs from the shaped list, when there is one, and tell the
// result (nullopt: nothing is shaped). The device list is handed out
// (released through corvane_free); the template records are copied into the
// listing through `server`, kept like any other listing, so a later shape
// never touches what was handed out.
[[nodiscard]] std::optional<int32_t> ServeShapedDeviceList(char*** names, int32_t* count);
[[nodiscard]] std::optional<int32_t> ServeShapedJobTemplates(const CorvaneServerHandle* server,
                                                             JobTemplate** templates, int32_t* count);

}  // namespace corvanesim
