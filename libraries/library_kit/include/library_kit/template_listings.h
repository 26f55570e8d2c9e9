// Job-template arrays RQMM_getJobTemplates hands out. The caller never gives
// them back and may read one until it lists again: each server handle's last
// listing is kept until the next listing through the same handle replaces it,
// whatever happens to the connection in between. The listings have a lock of
// their own, held only while one is replaced.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "corvane/comm_library.h"

namespace corvane::kit {

// One record: `name` cut to fit its field with a terminator, and the
// modified time as 64-bit little-endian.
JobTemplate TemplateRecord(std::string_view name, uint64_t modifiedTime);

class TemplateListings {
public:
    // Keeps `records` as the listing through `server`, releasing the one
    // before; the array to hand out (null for no records).
    JobTemplate* Keep(const CorvaneServerHandle* server, std::vector<JobTemplate> records);

private:
    std::mutex mutex_;  // over listings_
    std::map<const CorvaneServerHandle*, std::vector<JobTemplate>> listings_;
};

}  // namespace corvane::kit
