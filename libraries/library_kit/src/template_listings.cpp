#include "library_kit/template_listings.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvane::kit {

JobTemplate TemplateRecord(std::string_view name, uint64_t modifiedTime) {
    JobTemplate record{};
    std::memcpy(record.Name, name.data(), std::min(name.size(), sizeof record.Name - 1));
    for (std::size_t byte = 0; byte < sizeof record.ModifiedTime; ++byte) {
        record.ModifiedTime[byte] = static_cast<unsigned char>(modifiedTime >> (8 * byte));
    }
    return record;
}

JobTemplate* TemplateListings::Keep(const CorvaneServerHandle* server, std::vector<JobTemplate> records) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<JobTemplate>& kept = listings_[server];
    kept = std::move(records);
    return kept.empty() ? nullptr : kept.data();
}

}  // namespace corvane::kit
