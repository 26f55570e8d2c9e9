// Failures as vezavodi-query reports them: the result's name, a hint for the
// user, and the exit code of the failure's kind (common/failure_kind.h).
#pragma once

#include "common/failure_kind.h"
#include "common/query_failure.h"
#include "common/result_text.h"

namespace vezavodi::query {

using namespace vezavodi::tools;

inline int ExitCodeOf(const QueryFailure& failure) {
    return ExitCodeFor(KindOf(failure.result(), failure.stage()), failure.stage());
}

}  // namespace vezavodi::query
