/*
 * Turns a nonzero result into an exception; what() gives only the activity, while result and stage
 * are read separately.
 */
#include "common/query_failure.h"

namespace vezavodi::tools {

QueryFailure::QueryFailure(std::string doing, int32_t result, FailureStage stage)
    : std::runtime_error(std::move(doing)), result_(result), stage_(stage) {}

void Check(int32_t result, const std::string& doing, FailureStage stage) {
    if (result != 0) throw QueryFailure(doing, result, stage);
}

}  // namespace vezavodi::tools
